/*
 * Splits a bound condition into OR-terms, narrows one value range per indexed integer column from
 * each term's AND-factors, and keeps the best-ranked range. PlanSqlRead turns these choices into
 * steps. A range only limits which rows are read, because each step still carries its whole term
 * as the condition to evaluate. Steps point into the caller's condition tree, so that tree must
 * outlive the plan.
 */
#include "engine/sql/SqlPlan.h"

#include <algorithm>

namespace ff::sql {

namespace {

// Flattens nested nodes of one kind: "(a OR b) OR c" has the three terms a, b and c.
void Flatten(const SqlCondition& condition, SqlCondition::Kind kind, std::vector<const SqlCondition*>& out) {
  // A node of another kind ends the descent, so a lone comparison gives a list of one.
  if (condition.kind != kind) {
    out.push_back(&condition);
    return;
  }
  for (const auto& child : condition.children) Flatten(*child, kind, out);
}

// The first listed index on the field wins; the result points into the caller's vector.
const SqlIndexInfo* IndexOn(int field, const std::vector<SqlIndexInfo>& indexes) {
  for (const SqlIndexInfo& index : indexes)
    if (index.firstField == field) return &index;
  return nullptr;
}

void Narrow(SqlIntegerRange& range, SqlCompareOp op, int64_t value) {
  // Literals lie in int64; a bound one past the end of it makes the range empty.
  switch (op) {
    case SqlCompareOp::kEqual:
      range.low = std::max(range.low, value);
      range.high = std::min(range.high, value);
      break;
    case SqlCompareOp::kLess:
      if (value == INT64_MIN)
        range.high = range.low - 1;
      else
        range.high = std::min(range.high, value - 1);
      break;
    case SqlCompareOp::kLessEqual:
      range.high = std::min(range.high, value);
      break;
    case SqlCompareOp::kGreater:
      if (value == INT64_MAX)
        range.low = range.high + 1;
      else
        range.low = std::max(range.low, value + 1);
      break;
    case SqlCompareOp::kGreaterEqual:
      range.low = std::max(range.low, value);
      break;
    case SqlCompareOp::kNotEqual:
      break;
  }
}

struct Candidate {
  const SqlIndexInfo* index = nullptr;
  int field = -1;
  SqlIntegerRange range;
  bool hasEqual = false;
  bool boundedBelow = false;
  bool boundedAbove = false;

  // An equality beats a two-sided range, which beats a one-sided one; ties go to the column
  // written first.
  int Rank() const { return hasEqual ? 3 : (boundedBelow && boundedAbove ? 2 : 1); }
};

// The best index access for one OR-term, if any of its factors can use one.
std::optional<Candidate> ChooseAccess(const SqlCondition& term, const SqlTableSchema& schema,
                                      const std::vector<SqlIndexInfo>& indexes) {
  std::vector<const SqlCondition*> factors;
  Flatten(term, SqlCondition::Kind::kAnd, factors);
  std::vector<Candidate> candidates;
  for (const SqlCondition* factor : factors) {
    // Factors passed over here, such as a nested OR or a LIKE, bound nothing but are still tested
    // through the step's condition.
    if (factor->kind != SqlCondition::Kind::kCompare || factor->op == SqlCompareOp::kNotEqual) continue;
    int field = factor->column.field;
    const SqlIndexInfo* index = IndexOn(field, indexes);
    if (!index || !IsSqlIntegerType(schema.Field(field).type)) continue;
    auto found =
        std::find_if(candidates.begin(), candidates.end(), [&](const Candidate& c) { return c.field == field; });
    if (found == candidates.end()) {
      int type = schema.Field(field).type;
      candidates.push_back({index, field, {SqlIntegerTypeMin(type), SqlIntegerTypeMax(type)}});
      // push_back may move the vector's storage, so the iterator has to be taken again.
      found = candidates.end() - 1;
    }
    Narrow(found->range, factor->op, factor->value);
    found->hasEqual |= factor->op == SqlCompareOp::kEqual;
    found->boundedBelow |= factor->op != SqlCompareOp::kLess && factor->op != SqlCompareOp::kLessEqual;
    found->boundedAbove |= factor->op != SqlCompareOp::kGreater && factor->op != SqlCompareOp::kGreaterEqual;
  }
  if (candidates.empty()) return std::nullopt;
  // max_element returns the first of equal maxima, which keeps the written order on ties. With
  // both columns indexed, "a > 5 AND b = 3" ranks a at 1 and b at 3, so b is chosen.
  return *std::max_element(candidates.begin(), candidates.end(),
                           [](const Candidate& a, const Candidate& b) { return a.Rank() < b.Rank(); });
}

}  // namespace

SqlReadPlan PlanSqlRead(const SqlCondition* where, const SqlTableSchema& schema,
                        const std::vector<SqlIndexInfo>& indexes) {
  SqlReadPlan plan;
  if (!where) {
    plan.steps.push_back({});
    return plan;
  }
  std::vector<const SqlCondition*> terms;
  Flatten(*where, SqlCondition::Kind::kOr, terms);
  std::vector<std::optional<Candidate>> access;
  bool anyIndex = false;
  for (const SqlCondition* term : terms) {
    access.push_back(ChooseAccess(*term, schema, indexes));
    anyIndex |= access.back().has_value();
  }
  if (!anyIndex) {
    // A single pass over the whole condition meets no row twice, so skipRepeats stays false.
    plan.steps.push_back({where, std::nullopt, -1, {}});
    return plan;
  }
  for (size_t i = 0; i < terms.size(); ++i) {
    SqlPlanStep step{terms[i], std::nullopt, -1, {}};
    if (access[i]) {
      step.index = access[i]->index->number;
      step.field = access[i]->field;
      step.range = access[i]->range;
    }
    plan.steps.push_back(step);
  }
  // Terms can overlap: a row with a = 1 and b = 2 satisfies both terms of "a = 1 OR b = 2".
  plan.skipRepeats = plan.steps.size() > 1;
  return plan;
}

}  // namespace ff::sql
