// Splits statement text (Windows-1252 bytes) into tokens for the parser.
//
// Keywords are the engine's reserved words in any letter case; a reserved word is never an
// identifier. A character the language has no use for, an unterminated literal or a zero byte
// becomes a kInvalid token, so the parser reports it at its own line and column.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ff::sql {

enum class SqlTokenKind {
  kEnd,          // end of the text
  kInvalid,      // a character or literal the language does not know
  kIdent,        // a plain name
  kQuotedIdent,  // "name", kept exactly
  kInteger,      // decimal digits
  kString,       // 'text' with doubled quotes reduced
  kKeyword,      // a reserved word; text is upper-cased
  kSymbol,       // * , . ( ) ; + - = < > <> <= >=
};

struct SqlToken {
  SqlTokenKind kind = SqlTokenKind::kEnd;
  std::string text;  // the value: name, digits, literal contents, upper-cased keyword, symbol
  int line = 1;      // 1-based
  int column = 1;    // 1-based byte column within the line

  bool Is(SqlTokenKind k, std::string_view t) const { return kind == k && text == t; }
  bool IsKeyword(std::string_view word) const { return Is(SqlTokenKind::kKeyword, word); }
  bool IsSymbol(std::string_view symbol) const { return Is(SqlTokenKind::kSymbol, symbol); }
};

// True for the engine's 97 reserved words; word must already be upper case.
bool IsReservedWord(std::string_view upperWord);

class SqlLexer {
 public:
  explicit SqlLexer(std::string_view source) : source_(source) {}

  // The next token; after the end it keeps returning kEnd.
  SqlToken Next();

 private:
  void SkipBlanks();
  char Peek(size_t ahead = 0) const;
  void Advance();
  SqlToken Start(SqlTokenKind kind) const;
  SqlToken ReadName();
  SqlToken ReadQuotedName();
  SqlToken ReadString();

  std::string_view source_;
  size_t pos_ = 0;
  int line_ = 1;
  int column_ = 1;
};

// True for a byte that may start or continue a plain name: ASCII letters, "_" and the letters
// of Windows-1252's upper half (so names typed with accents work unquoted).
bool IsNameLetter(unsigned char c);

}  // namespace ff::sql
