// The statement tree the parser builds and the binder completes.
//
// Parentheses leave no node of their own: a condition is a tree of AND and OR nodes over
// comparisons and pattern predicates. Binding fills in the field numbers of the column
// references; everything else stays as the text said.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ff::sql {

class SqlLikePattern;

struct SqlColumnRef {
  std::string qualifier;  // table name before ".", empty when none
  std::string name;
  bool quoted = false;  // written in double quotes: matched exactly
  int line = 1;
  int column = 1;
  int field = -1;  // field number in the table, set by binding

  std::string Text() const { return qualifier.empty() ? name : qualifier + "." + name; }
};

enum class SqlCompareOp { kEqual, kNotEqual, kLess, kLessEqual, kGreater, kGreaterEqual };

// A string-valued operand: a column, UPPER(operand) or a literal.
struct SqlStringOperand {
  enum class Kind { kColumn, kUpper, kLiteral };
  Kind kind = Kind::kLiteral;
  SqlColumnRef column;
  std::string literal;
  std::unique_ptr<SqlStringOperand> inner;  // operand of UPPER
};

struct SqlCondition {
  enum class Kind { kAnd, kOr, kCompare, kLike };
  Kind kind = Kind::kCompare;
  std::vector<std::unique_ptr<SqlCondition>> children;  // kAnd, kOr: two or more

  // kCompare, always column op value (a literal written first is turned around).
  SqlColumnRef column;
  SqlCompareOp op = SqlCompareOp::kEqual;
  int64_t value = 0;

  // kLike
  std::unique_ptr<SqlStringOperand> operand;
  std::unique_ptr<SqlStringOperand> pattern;
  std::optional<char> escape;
  // The pattern prepared once when it does not depend on the row (set by binding).
  std::shared_ptr<const SqlLikePattern> fixedPattern;
};

struct SqlOrderItem {
  SqlColumnRef column;
  bool descending = false;
};

struct SqlStatement {
  enum class Kind { kSelect, kDelete };
  Kind kind = Kind::kSelect;
  std::string databaseName;  // qualifier of the table name, empty when none
  std::string tableName;
  bool selectAll = false;
  std::vector<SqlColumnRef> columns;
  std::unique_ptr<SqlCondition> where;  // null: every row
  std::vector<SqlOrderItem> orderBy;
};

}  // namespace ff::sql
