/*
 * Decides whether a row meets a bound WHERE tree. SqlConditionHolds walks the tree and fetches
 * values through the row reader by the field numbers that binding wrote, so an unbound tree must
 * not be passed in. StringValue serves both row evaluation and constant folding; the two differ
 * only in the column reader they give it.
 */
#include "engine/sql/SqlEvaluator.h"

#include "engine/sql/SqlLikeMatch.h"
#include "platform/Win1252.h"

namespace ff::sql {

bool SqlCompare(int64_t left, SqlCompareOp op, int64_t right) {
  switch (op) {
    case SqlCompareOp::kEqual:
      return left == right;
    case SqlCompareOp::kNotEqual:
      return left != right;
    case SqlCompareOp::kLess:
      return left < right;
    case SqlCompareOp::kLessEqual:
      return left <= right;
    case SqlCompareOp::kGreater:
      return left > right;
    case SqlCompareOp::kGreaterEqual:
      return left >= right;
  }
  // Reached only by an operator value outside the enumerators above; such a comparison holds for
  // no row.
  return false;
}

namespace {

// A string operand's value, with columns read by readColumn (field number -> optional value).
template <typename ReadColumn>
std::optional<std::string> StringValue(const SqlStringOperand& operand, ReadColumn&& readColumn) {
  switch (operand.kind) {
    case SqlStringOperand::Kind::kLiteral:
      return operand.literal;
    case SqlStringOperand::Kind::kColumn:
      return readColumn(operand.column.field);
    case SqlStringOperand::Kind::kUpper: {
      std::optional<std::string> value = StringValue(*operand.inner, readColumn);
      // In place: this runs for every row a field search reads.
      if (value)
        for (char& c : *value) c = static_cast<char>(platform::AnsiUpperChar(static_cast<unsigned char>(c)));
      return value;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> SqlStringValue(const SqlStringOperand& operand, const SqlRecordReader& row) {
  return StringValue(operand, [&](int field) { return row.String(field); });
}

std::optional<std::string> SqlConstantString(const SqlStringOperand& operand) {
  // This reader has no value for any column, and UPPER passes the gap on, so a result means the
  // operand is built from literals alone.
  return StringValue(operand, [](int) { return std::optional<std::string>(); });
}

bool SqlConditionHolds(const SqlCondition& condition, const SqlRecordReader& row) {
  switch (condition.kind) {
    case SqlCondition::Kind::kAnd:
      // Stops at the first child that settles the result; with no children AND holds, while OR
      // below does not.
      for (const auto& child : condition.children)
        if (!SqlConditionHolds(*child, row)) return false;
      return true;
    case SqlCondition::Kind::kOr:
      for (const auto& child : condition.children)
        if (SqlConditionHolds(*child, row)) return true;
      return false;
    case SqlCondition::Kind::kCompare: {
      std::optional<int64_t> value = row.Integer(condition.column.field);
      // A column without a value fails every operator, kNotEqual included: an empty value is not
      // "different from 5".
      return value && SqlCompare(*value, condition.op, condition.value);
    }
    case SqlCondition::Kind::kLike: {
      std::optional<std::string> value = SqlStringValue(*condition.operand, row);
      if (!value) return false;
      // The pattern prepared at binding spares evaluating the pattern operand again for each row;
      // only patterns that read a column go on to the lines below.
      if (condition.fixedPattern) return condition.fixedPattern->Matches(*value);
      std::optional<std::string> pattern = SqlStringValue(*condition.pattern, row);
      return pattern && SqlLikeMatch(*value, *pattern, condition.escape);
    }
  }
  return false;
}

}  // namespace ff::sql
