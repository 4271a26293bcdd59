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
  return false;
}

std::optional<std::string> SqlStringValue(const SqlStringOperand& operand,
                                          const SqlRecordReader& row) {
  switch (operand.kind) {
    case SqlStringOperand::Kind::kLiteral:
      return operand.literal;
    case SqlStringOperand::Kind::kColumn:
      return row.String(operand.column.field);
    case SqlStringOperand::Kind::kUpper: {
      std::optional<std::string> inner = SqlStringValue(*operand.inner, row);
      if (!inner) return std::nullopt;
      return platform::AnsiUpper(*inner);
    }
  }
  return std::nullopt;
}

std::optional<std::string> SqlConstantString(const SqlStringOperand& operand) {
  switch (operand.kind) {
    case SqlStringOperand::Kind::kLiteral:
      return operand.literal;
    case SqlStringOperand::Kind::kColumn:
      return std::nullopt;
    case SqlStringOperand::Kind::kUpper: {
      std::optional<std::string> inner = SqlConstantString(*operand.inner);
      if (!inner) return std::nullopt;
      return platform::AnsiUpper(*inner);
    }
  }
  return std::nullopt;
}

bool SqlConditionHolds(const SqlCondition& condition, const SqlRecordReader& row) {
  switch (condition.kind) {
    case SqlCondition::Kind::kAnd:
      for (const auto& child : condition.children)
        if (!SqlConditionHolds(*child, row)) return false;
      return true;
    case SqlCondition::Kind::kOr:
      for (const auto& child : condition.children)
        if (SqlConditionHolds(*child, row)) return true;
      return false;
    case SqlCondition::Kind::kCompare: {
      std::optional<int64_t> value = row.Integer(condition.column.field);
      return value && SqlCompare(*value, condition.op, condition.value);
    }
    case SqlCondition::Kind::kLike: {
      std::optional<std::string> value = SqlStringValue(*condition.operand, row);
      if (!value) return false;
      if (condition.fixedPattern) return condition.fixedPattern->Matches(*value);
      std::optional<std::string> pattern = SqlStringValue(*condition.pattern, row);
      return pattern && SqlLikeMatch(*value, *pattern, condition.escape);
    }
  }
  return false;
}

}  // namespace ff::sql
