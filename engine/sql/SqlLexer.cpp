/*
 * Turns statement text into tokens, one for each call of Next, which skips blanks and then picks a
 * reader by the first byte. The helpers move through the text by way of Advance, so the line and
 * column stay in step with the position. A token takes its place from Start before its first byte
 * is consumed, which is why even an unterminated literal is reported where it opens. Bad input
 * never throws here; it comes back as a kInvalid token.
 */
#include "engine/sql/SqlLexer.h"

#include <algorithm>
#include <array>

#include "platform/Win1252.h"

namespace ff::sql {

namespace {

// Sorted, so that a binary search finds a word.
constexpr std::array<std::string_view, 97> kReservedWords = {"ABS",
                                                             "ALL",
                                                             "AND",
                                                             "ANY",
                                                             "AS",
                                                             "ASC",
                                                             "AVG",
                                                             "BETWEEN",
                                                             "BOTH",
                                                             "BY",
                                                             "CASE",
                                                             "CEILING",
                                                             "CHARACTER_LENGTH",
                                                             "CHAR_LENGTH",
                                                             "COALESCE",
                                                             "COUNT",
                                                             "CROSS",
                                                             "CURRENT_DATE",
                                                             "CURRENT_TIME",
                                                             "CURRENT_TIMESTAMP",
                                                             "CURRENT_USER",
                                                             "DATE",
                                                             "DAY",
                                                             "DEFAULT",
                                                             "DELETE",
                                                             "DESC",
                                                             "DISTINCT",
                                                             "ELSE",
                                                             "END",
                                                             "ESCAPE",
                                                             "EXISTS",
                                                             "EXP",
                                                             "EXTRACT",
                                                             "FALSE",
                                                             "FLOOR",
                                                             "FOR",
                                                             "FROM",
                                                             "FULL",
                                                             "GROUP",
                                                             "HAVING",
                                                             "HOUR",
                                                             "IN",
                                                             "INNER",
                                                             "INSERT",
                                                             "INTERVAL",
                                                             "IS",
                                                             "JOIN",
                                                             "LEADING",
                                                             "LEFT",
                                                             "LIKE",
                                                             "LOG",
                                                             "LOWER",
                                                             "MATCH",
                                                             "MAX",
                                                             "MIN",
                                                             "MINUTE",
                                                             "MONTH",
                                                             "NOINDEX",
                                                             "NOREDUCE",
                                                             "NOT",
                                                             "NULL",
                                                             "NULLIF",
                                                             "OR",
                                                             "ORDER",
                                                             "OUTER",
                                                             "PARTIAL",
                                                             "POSITION",
                                                             "POWER",
                                                             "RAND",
                                                             "RIGHT",
                                                             "ROUND",
                                                             "SECOND",
                                                             "SELECT",
                                                             "SESSION_USER",
                                                             "SET",
                                                             "SOME",
                                                             "SUBSTRING",
                                                             "SUM",
                                                             "SYSTEM_USER",
                                                             "TABLE",
                                                             "THEN",
                                                             "TIME",
                                                             "TIMESTAMP",
                                                             "TO",
                                                             "TRAILING",
                                                             "TRIM",
                                                             "TRUE",
                                                             "UNIQUE",
                                                             "UNKNOWN",
                                                             "UPDATE",
                                                             "UPPER",
                                                             "USER",
                                                             "USING",
                                                             "VALUES",
                                                             "WHEN",
                                                             "WHERE",
                                                             "YEAR"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

}  // namespace

// The search compares bytes, so a new word must go in at its byte order, not its dictionary order:
// "CHARACTER_LENGTH" stands before "CHAR_LENGTH" because "A" (0x41) is below "_" (0x5F). A
// lower-case word is simply not found.
bool IsReservedWord(std::string_view upperWord) {
  return std::binary_search(kReservedWords.begin(), kReservedWords.end(), upperWord);
}

bool IsNameLetter(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') return true;
  if (c < 0x80) return false;
  // In the upper half a byte counts as a letter when changing its case changes the byte. The three
  // listed bytes are letters without a case partner in this code page, so that test alone would
  // miss them.
  return platform::AnsiUpperChar(c) != c || platform::AnsiLowerChar(c) != c || c == 0xAA || c == 0xBA || c == 0xDF;
}

// Gives a zero byte past the end, which looks the same as a real zero byte in the text. Where the
// difference matters, callers compare pos_ with the size as well.
char SqlLexer::Peek(size_t ahead) const { return pos_ + ahead < source_.size() ? source_[pos_ + ahead] : '\0'; }

// Moves past one byte, counting CR LF, CR and LF each as one line break.
void SqlLexer::Advance() {
  // There is no bounds check, so callers must know that a byte is left. From here on Peek() shows
  // the byte after c.
  char c = source_[pos_++];
  // For CR LF the CR changes neither line nor column and the LF then counts the break, so the pair
  // adds one line. A CR followed by anything else, or by the end of the text, counts at once.
  if (c == '\n' || (c == '\r' && Peek() != '\n')) {
    ++line_;
    column_ = 1;
  } else if (c != '\r') {
    ++column_;
  }
}

void SqlLexer::SkipBlanks() {
  while (pos_ < source_.size()) {
    char c = source_[pos_];
    // A zero byte is not a blank, so it stops the skipping and Next reports it as invalid.
    if (c != ' ' && c != '\t' && c != '\f' && c != '\v' && !IsLineBreak(c)) break;
    Advance();
  }
}

// Must be called before the token's first byte is consumed, since it copies the current line and
// column.
SqlToken SqlLexer::Start(SqlTokenKind kind) const {
  SqlToken token;
  token.kind = kind;
  token.line = line_;
  token.column = column_;
  return token;
}

SqlToken SqlLexer::Next() {
  SkipBlanks();
  // Tested by position and not by Peek, because a zero byte inside the text must not pass for the
  // end.
  if (pos_ >= source_.size()) return Start(SqlTokenKind::kEnd);
  unsigned char c = static_cast<unsigned char>(Peek());
  if (IsNameLetter(c)) return ReadName();
  if (c == '"') return ReadQuotedName();
  if (c == '\'') return ReadString();
  if (IsDigit(static_cast<char>(c))) {
    // A sign is never part of the number: "-5" gives the symbol "-" and then the integer "5", and
    // the parser joins them. Names cannot start with a digit, so "1A" splits into "1" and "A".
    SqlToken token = Start(SqlTokenKind::kInteger);
    while (IsDigit(Peek())) {
      token.text += Peek();
      Advance();
    }
    return token;
  }
  SqlToken token = Start(SqlTokenKind::kSymbol);
  // The two-byte symbols are tried first; otherwise "<=" would come out as "<" and "=". At the
  // last byte the view holds one character and matches none of them.
  std::string_view two = source_.substr(pos_, 2);
  if (two == "<>" || two == "<=" || two == ">=") {
    token.text = std::string(two);
    Advance();
    Advance();
    return token;
  }
  if (std::string_view("*,.();+-=<>").find(static_cast<char>(c)) != std::string_view::npos && c != 0) {
    token.text = std::string(1, static_cast<char>(c));
    Advance();
    return token;
  }
  // The byte is consumed even though it is unknown, so a further call moves on instead of
  // returning the same token again.
  token.kind = SqlTokenKind::kInvalid;
  token.text = std::string(1, static_cast<char>(c));
  Advance();
  return token;
}

SqlToken SqlLexer::ReadName() {
  SqlToken token = Start(SqlTokenKind::kIdent);
  while (pos_ < source_.size() && (IsNameLetter(static_cast<unsigned char>(Peek())) || IsDigit(Peek()))) {
    token.text += Peek();
    Advance();
  }
  // The lookup takes the finished word, so "ORDERS" stays a name although it begins with "ORDER".
  // Only a keyword takes the upper-cased text; a name keeps the case it was typed in.
  std::string upper = platform::AnsiUpper(token.text);
  if (IsReservedWord(upper)) {
    token.kind = SqlTokenKind::kKeyword;
    token.text = std::move(upper);
  }
  return token;
}

// A quoted name runs to the next double quote on the same line; a zero byte or a line break
// before it leaves the token invalid.
SqlToken SqlLexer::ReadQuotedName() {
  // The text is not looked up among the reserved words, so "ORDER" in double quotes can serve as a
  // name. Doubled quotes have no special meaning here: "a""b" yields two tokens, a and b.
  SqlToken token = Start(SqlTokenKind::kQuotedIdent);
  Advance();
  while (pos_ < source_.size() && Peek() != '"') {
    if (Peek() == '\0' || IsLineBreak(Peek())) break;
    token.text += Peek();
    Advance();
  }
  // The loop also stops at a zero byte, a line break or the end of the text, and each of these
  // means that the closing quote is absent.
  if (Peek() != '"' || pos_ >= source_.size()) {
    token.kind = SqlTokenKind::kInvalid;
    return token;
  }
  Advance();
  return token;
}

// A string literal may hold any byte but zero, line breaks included, so that any text a user
// typed can be carried by one literal.
SqlToken SqlLexer::ReadString() {
  SqlToken token = Start(SqlTokenKind::kString);
  Advance();
  while (pos_ < source_.size()) {
    char c = Peek();
    if (c == '\0') break;
    if (c == '\'') {
      // A quote followed by another stands for one quote in the value. For 'it''s' the first inner
      // quote is skipped and the second is appended below, giving it's. A quote followed by
      // anything else, or by the end of the text, closes the literal.
      if (Peek(1) != '\'') {
        Advance();
        return token;
      }
      Advance();
    }
    token.text += c;
    Advance();
  }
  // Reached when a zero byte or the end of the text comes before the closing quote.
  token.kind = SqlTokenKind::kInvalid;
  return token;
}

}  // namespace ff::sql
