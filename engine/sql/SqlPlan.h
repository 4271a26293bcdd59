// How a statement reads its table, decided from the bound condition and the table's indexes.
//
// The condition is taken as OR-terms, each an AND of factors. A comparison of an integer column
// with a literal (other than "<>") can be served by an index whose first field is that column;
// such comparisons bound a range of the index. Pattern predicates are never served by an index.
//  - No condition, or no term with a usable comparison: one sequential pass (reference-number
//    order) evaluating the whole condition.
//  - Otherwise one step per term in the order written: a term with a usable comparison reads its
//    index range in index order, a term without one reads the table sequentially; each step
//    evaluates its own term, and a row an earlier step produced is not produced again.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

#include "engine/sql/SqlSyntaxTree.h"
#include "engine/sql/SqlTableSchema.h"

namespace ff::sql {

struct SqlIndexInfo {
  int number = 0;       // index number in the table
  int firstField = -1;  // field number of the index's first field
  bool caseInsensitive = false;
};

// Inclusive bounds on the first field's value, within the field type's range.
struct SqlIntegerRange {
  int64_t low = 0;
  int64_t high = -1;
  bool Empty() const { return low > high; }
};

struct SqlPlanStep {
  const SqlCondition* condition = nullptr;  // evaluated for each row read; null: every row
  std::optional<int> index;                 // index number; none: sequential pass
  int field = -1;                           // the indexed field the range bounds
  SqlIntegerRange range;                    // meaningful with an index
};

struct SqlReadPlan {
  std::vector<SqlPlanStep> steps;
  bool skipRepeats = false;  // more than one step: a row may be met again
};

SqlReadPlan PlanSqlRead(const SqlCondition* where, const SqlTableSchema& schema,
                        const std::vector<SqlIndexInfo>& indexes);

// Keeps the rule that no row is produced twice: remembers reference numbers already produced.
class SqlProducedRows {
 public:
  // True the first time a reference number is offered.
  bool FirstTime(uint64_t refNum) { return seen_.insert(refNum).second; }

 private:
  std::unordered_set<uint64_t> seen_;
};

}  // namespace ff::sql
