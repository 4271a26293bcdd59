/*
 * Parses one SELECT or DELETE by recursive descent into a SqlStatement, looking at a single token
 * at a time. Each parse method expects token_ to be the first token of its construct and leaves it
 * on the first one after. The first error is recorded at the current token and ends the descent by
 * an exception that ParseSql catches, so a caller gets an empty mark, a statement, or an error
 * listing.
 */
#include "engine/sql/SqlParser.h"

#include <limits>

#include "engine/sql/SqlLexer.h"

namespace ff::sql {

namespace {

// True when the text holds nothing but blanks and at most a ";".
bool HoldsNoStatement(std::string_view text) {
  // A separate lexer is used, so the parser still starts at the beginning of the text. ";" alone
  // counts as no statement, while ";;" does not and goes on to the parser.
  SqlLexer lexer(text);
  SqlToken first = lexer.Next();
  if (first.kind == SqlTokenKind::kEnd) return true;
  return first.IsSymbol(";") && lexer.Next().kind == SqlTokenKind::kEnd;
}

// Thrown to leave the descent at the first error; never escapes ParseSql.
struct ParseStop {};

class Parser {
 public:
  // Loads the first token, which every parse method relies on.
  Parser(std::string_view text, SqlErrorListing& errors) : lexer_(text), errors_(errors) { Advance(); }

  bool AtEnd() const { return token_.kind == SqlTokenKind::kEnd; }

  std::unique_ptr<SqlStatement> ParseStatement() {
    auto statement = std::make_unique<SqlStatement>();
    if (token_.IsKeyword("SELECT")) {
      ParseSelect(*statement);
    } else if (token_.IsKeyword("DELETE")) {
      ParseDelete(*statement);
    } else {
      Fail("\"SELECT\" expected");
    }
    // One semicolon is allowed and nothing may follow it, so a second statement in the same text
    // is an error.
    if (token_.IsSymbol(";")) Advance();
    if (!AtEnd()) Fail("EOF expected");
    return statement;
  }

 private:
  void Advance() { token_ = lexer_.Next(); }

  [[noreturn]] void Fail(std::string message) {
    // The position is that of the current token, so a check must fail before it advances past the
    // offending token. As this never returns, code after a failed check can rely on the condition.
    errors_.Add(token_.line, token_.column, std::move(message));
    throw ParseStop{};
  }

  void ExpectKeyword(std::string_view word) {
    if (!token_.IsKeyword(word)) Fail("\"" + std::string(word) + "\" expected");
    Advance();
  }

  void ExpectSymbol(std::string_view symbol) {
    if (!token_.IsSymbol(symbol)) Fail("\"" + std::string(symbol) + "\" expected");
    Advance();
  }

  bool AtName() const { return token_.kind == SqlTokenKind::kIdent || token_.kind == SqlTokenKind::kQuotedIdent; }

  // Name = ident | "quoted ident"; returns whether it was quoted.
  bool ParseName(std::string& name) {
    if (!AtName()) Fail("ident expected");
    bool quoted = token_.kind == SqlTokenKind::kQuotedIdent;
    name = token_.text;
    Advance();
    return quoted;
  }

  SqlColumnRef ParseColumnRef() {
    SqlColumnRef ref;
    // Taken before the name is read, so a qualified column is placed at its qualifier.
    ref.line = token_.line;
    ref.column = token_.column;
    ref.quoted = ParseName(ref.name);
    if (token_.IsSymbol(".")) {
      Advance();
      // The first name turns out to be the qualifier once a dot follows. For T.ID, "T" moves to
      // qualifier and name becomes "ID", and quoted then describes "ID" only.
      ref.qualifier = std::move(ref.name);
      ref.quoted = ParseName(ref.name);
    }
    return ref;
  }

  void ParseTableName(SqlStatement& statement) {
    ParseName(statement.tableName);
    if (token_.IsSymbol(".")) {
      Advance();
      statement.databaseName = std::move(statement.tableName);
      ParseName(statement.tableName);
    }
  }

  void ParseSelect(SqlStatement& statement) {
    statement.kind = SqlStatement::Kind::kSelect;
    Advance();
    if (token_.IsSymbol("*")) {
      statement.selectAll = true;
      Advance();
    } else {
      statement.columns.push_back(ParseColumnRef());
      while (token_.IsSymbol(",")) {
        Advance();
        statement.columns.push_back(ParseColumnRef());
      }
    }
    ExpectKeyword("FROM");
    ParseTableName(statement);
    ParseWhere(statement);
    if (token_.IsKeyword("ORDER")) {
      Advance();
      ExpectKeyword("BY");
      do {
        // On the first pass the list is empty and the token is already the column; on later passes
        // the token is the comma that kept the loop going.
        if (!statement.orderBy.empty()) Advance();
        SqlOrderItem item;
        item.column = ParseColumnRef();
        if (token_.IsKeyword("ASC")) {
          Advance();
        } else if (token_.IsKeyword("DESC")) {
          item.descending = true;
          Advance();
        }
        statement.orderBy.push_back(std::move(item));
      } while (token_.IsSymbol(","));
    }
  }

  void ParseDelete(SqlStatement& statement) {
    statement.kind = SqlStatement::Kind::kDelete;
    Advance();
    ExpectKeyword("FROM");
    ParseTableName(statement);
    ParseWhere(statement);
  }

  void ParseWhere(SqlStatement& statement) {
    if (!token_.IsKeyword("WHERE")) return;
    Advance();
    statement.where = ParseCondition();
  }

  // Condition and Term share their shape: operands joined by one keyword.
  std::unique_ptr<SqlCondition> ParseJoined(SqlCondition::Kind kind) {
    // The OR level takes its operands from the AND level, which takes them from ParseFactor, so
    // AND binds tighter: A OR B AND C becomes an OR of A and (B AND C). A lone operand is returned
    // without a wrapping node, and A AND B AND C makes one node with three children.
    bool isOr = kind == SqlCondition::Kind::kOr;
    std::string_view word = isOr ? "OR" : "AND";
    std::unique_ptr<SqlCondition> first = isOr ? ParseJoined(SqlCondition::Kind::kAnd) : ParseFactor();
    if (!token_.IsKeyword(word)) return first;
    auto joined = std::make_unique<SqlCondition>();
    joined->kind = kind;
    joined->children.push_back(std::move(first));
    while (token_.IsKeyword(word)) {
      Advance();
      joined->children.push_back(isOr ? ParseJoined(SqlCondition::Kind::kAnd) : ParseFactor());
    }
    return joined;
  }

  std::unique_ptr<SqlCondition> ParseCondition() { return ParseJoined(SqlCondition::Kind::kOr); }

  void Enter() {
    // Parentheses and UPPER calls share this count, which bounds the recursion and so the stack
    // used by hostile or generated text. Each successful close takes one off again.
    if (++depth_ > kMaxSqlNesting) Fail("Condition nested too deeply");
  }

  std::unique_ptr<SqlCondition> ParseFactor() {
    if (token_.IsSymbol("(")) {
      Enter();
      Advance();
      std::unique_ptr<SqlCondition> inner = ParseCondition();
      ExpectSymbol(")");
      --depth_;
      return inner;
    }
    if (token_.IsSymbol("+") || token_.IsSymbol("-") || token_.kind == SqlTokenKind::kInteger)
      return ParseLiteralFirstComparison();
    if (AtName()) {
      SqlColumnRef column = ParseColumnRef();
      // After a column the next token decides: a comparison operator calls for an integer, and
      // otherwise LIKE must follow.
      if (std::optional<SqlCompareOp> op = CompareOperator()) {
        Advance();
        auto compare = std::make_unique<SqlCondition>();
        compare->kind = SqlCondition::Kind::kCompare;
        compare->column = std::move(column);
        compare->op = *op;
        compare->value = ParseInteger();
        return compare;
      }
      auto operand = std::make_unique<SqlStringOperand>();
      operand->kind = SqlStringOperand::Kind::kColumn;
      operand->column = std::move(column);
      // ParseLikeRest would also notice a missing LIKE, but with a message that names only that
      // keyword.
      if (!token_.IsKeyword("LIKE")) Fail("invalid Predicate");
      return ParseLikeRest(std::move(operand));
    }
    if (token_.IsKeyword("UPPER") || token_.kind == SqlTokenKind::kString) return ParseLikeRest(ParseStringOperand());
    Fail("invalid Condition");
  }

  std::unique_ptr<SqlCondition> ParseLiteralFirstComparison() {
    int64_t value = ParseInteger();
    std::optional<SqlCompareOp> op = CompareOperator();
    if (!op) Fail("invalid Predicate");
    Advance();
    auto compare = std::make_unique<SqlCondition>();
    compare->kind = SqlCondition::Kind::kCompare;
    compare->column = ParseColumnRef();
    // The tree keeps the column on the left, so the operator has to turn round with the operands.
    compare->op = Mirrored(*op);
    compare->value = value;
    return compare;
  }

  std::unique_ptr<SqlCondition> ParseLikeRest(std::unique_ptr<SqlStringOperand> operand) {
    ExpectKeyword("LIKE");
    auto like = std::make_unique<SqlCondition>();
    like->kind = SqlCondition::Kind::kLike;
    like->operand = std::move(operand);
    like->pattern = ParseStringOperand();
    if (token_.IsKeyword("ESCAPE")) {
      Advance();
      if (token_.kind != SqlTokenKind::kString) Fail("SQLString expected");
      // The size is that of the reduced literal, so '''' is accepted as a single quote character,
      // while '' is refused.
      if (token_.text.size() != 1) Fail("invalid EscapeCharacter");
      like->escape = token_.text[0];
      Advance();
    }
    return like;
  }

  std::unique_ptr<SqlStringOperand> ParseStringOperand() {
    auto operand = std::make_unique<SqlStringOperand>();
    if (token_.kind == SqlTokenKind::kString) {
      operand->kind = SqlStringOperand::Kind::kLiteral;
      operand->literal = token_.text;
      Advance();
    } else if (token_.IsKeyword("UPPER")) {
      Enter();
      Advance();
      ExpectSymbol("(");
      operand->kind = SqlStringOperand::Kind::kUpper;
      operand->inner = ParseStringOperand();
      ExpectSymbol(")");
      --depth_;
    } else if (AtName()) {
      operand->kind = SqlStringOperand::Kind::kColumn;
      operand->column = ParseColumnRef();
    } else {
      Fail("invalid StringOperand");
    }
    return operand;
  }

  // Only looks at the token; the caller advances once it accepts the operator.
  std::optional<SqlCompareOp> CompareOperator() const {
    if (token_.kind != SqlTokenKind::kSymbol) return std::nullopt;
    const std::string& s = token_.text;
    if (s == "=") return SqlCompareOp::kEqual;
    if (s == "<>") return SqlCompareOp::kNotEqual;
    if (s == "<") return SqlCompareOp::kLess;
    if (s == "<=") return SqlCompareOp::kLessEqual;
    if (s == ">") return SqlCompareOp::kGreater;
    if (s == ">=") return SqlCompareOp::kGreaterEqual;
    return std::nullopt;
  }

  // "5 < ID" reads as "ID > 5".
  static SqlCompareOp Mirrored(SqlCompareOp op) {
    switch (op) {
      case SqlCompareOp::kLess:
        return SqlCompareOp::kGreater;
      case SqlCompareOp::kLessEqual:
        return SqlCompareOp::kGreaterEqual;
      case SqlCompareOp::kGreater:
        return SqlCompareOp::kLess;
      case SqlCompareOp::kGreaterEqual:
        return SqlCompareOp::kLessEqual;
      // Equal and not equal read the same from both sides.
      default:
        return op;
    }
  }

  int64_t ParseInteger() {
    bool negative = false;
    if (token_.IsSymbol("+") || token_.IsSymbol("-")) {
      negative = token_.text == "-";
      Advance();
    }
    if (token_.kind != SqlTokenKind::kInteger) Fail("integer_ expected");
    // Accumulate the magnitude unsigned so that the most negative value still fits.
    constexpr uint64_t kLimit = uint64_t{std::numeric_limits<int64_t>::max()} + 1;
    uint64_t magnitude = 0;
    for (char digit : token_.text) {
      uint64_t d = static_cast<uint64_t>(digit - '0');
      // Checked before multiplying, so the magnitude cannot wrap. With 922337203685477580
      // gathered, a final 8 gives exactly kLimit and passes, while a final 9 lowers the bound to
      // 922337203685477579 and fails.
      if (magnitude > (kLimit - d) / 10) Fail("integer_ out of range");
      magnitude = magnitude * 10 + d;
    }
    // A magnitude of kLimit fits only with a minus sign.
    if (!negative && magnitude == kLimit) Fail("integer_ out of range");
    Advance();
    // The smallest value is returned by name because its magnitude does not fit in int64_t and so
    // cannot be negated there.
    if (negative) return magnitude == kLimit ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(magnitude);
    return static_cast<int64_t>(magnitude);
  }

  SqlLexer lexer_;
  SqlErrorListing& errors_;
  SqlToken token_;
  int depth_ = 0;
};

}  // namespace

SqlParseResult ParseSql(std::string_view text) {
  SqlParseResult result;
  if (HoldsNoStatement(text)) {
    result.empty = true;
    return result;
  }
  Parser parser(text, result.errors);
  try {
    result.statement = parser.ParseStatement();
  } catch (const ParseStop&) {
    // Leaves no statement beside the recorded error. Other exceptions, such as running out of
    // memory, pass through to the caller.
    result.statement.reset();
  }
  return result;
}

}  // namespace ff::sql
