// Evaluates a bound condition against one row.
//
// A comparison or pattern predicate with a null operand is not satisfied; AND and OR then
// follow plain two-valued logic.
#pragma once

#include <optional>
#include <string>

#include "engine/sql/SqlSyntaxTree.h"
#include "engine/sql/SqlTableSchema.h"

namespace ff::sql {

bool SqlConditionHolds(const SqlCondition& condition, const SqlRecordReader& row);

// The value of a string operand for the row; nothing when it is null.
std::optional<std::string> SqlStringValue(const SqlStringOperand& operand, const SqlRecordReader& row);

// The value of an operand made only of literals and UPPER; nothing when it reads a column.
std::optional<std::string> SqlConstantString(const SqlStringOperand& operand);

bool SqlCompare(int64_t left, SqlCompareOp op, int64_t right);

}  // namespace ff::sql
