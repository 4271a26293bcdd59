/*
 * Turns a parsed statement into the field numbers and sort keys needed to run it. BindSqlStatement
 * works through the select columns, then the WHERE tree, then ORDER BY, and the first name or type
 * that does not fit raises a prepare error and ends the binding. On the way Binder also leaves
 * ready-built LIKE patterns in the condition tree, which the evaluator uses row after row.
 */
#include "engine/sql/SqlBinder.h"

#include "engine/common/TextFormat.h"
#include "engine/sql/SqlErrors.h"
#include "engine/sql/SqlEvaluator.h"
#include "engine/sql/SqlLikeMatch.h"
#include "platform/Win1252.h"

namespace ff::sql {

namespace {

bool SameName(std::string_view a, std::string_view b) { return platform::AnsiUpper(a) == platform::AnsiUpper(b); }

// Keeps references only, so the statement and the schema must outlive it.
class Binder {
 public:
  Binder(const SqlStatement& statement, const SqlTableSchema& schema) : statement_(statement), schema_(schema) {}

  // Resolves a reference; nothing is written when it fails, the caller raises its own text.
  bool TryResolve(SqlColumnRef& ref) const {
    // A statement names one table, so a qualifier can only repeat that name, in any case; without
    // a qualifier the column is taken from that table.
    if (!ref.qualifier.empty() && !SameName(ref.qualifier, statement_.tableName)) return false;
    ref.field = schema_.FindField(ref.name, ref.quoted);
    return ref.field >= 0;
  }

  void Resolve(SqlColumnRef& ref) const {
    if (!ref.qualifier.empty() && !SameName(ref.qualifier, statement_.tableName))
      RaisePrepareError(std::string(text::kUnknownTable) + ref.qualifier);
    ref.field = schema_.FindField(ref.name, ref.quoted);
    if (ref.field < 0) RaisePrepareError(std::string(text::kUnknownField) + ref.name);
  }

  // A column used in a condition must be of the kind the operator reads.
  void ResolveTyped(SqlColumnRef& ref, bool wantInteger) const {
    Resolve(ref);
    int type = schema_.Field(ref.field).type;
    if (wantInteger ? IsSqlIntegerType(type) : IsSqlStringType(type)) return;
    // A column of the other supported kind, such as an integer under LIKE, is an operator
    // mismatch; a type that is neither integer nor string cannot be used in a condition at all and
    // gets the field text below.
    if (IsSqlIntegerType(type) || IsSqlStringType(type)) RaisePrepareError(std::string(text::kOperatorMismatch));
    RaisePrepareError(std::string(text::kInvalidFieldReference) + ref.name);
  }

  void BindOperand(SqlStringOperand& operand) const {
    if (operand.kind == SqlStringOperand::Kind::kColumn) ResolveTyped(operand.column, false);
    // UPPER may be nested, so the recursion goes down until it meets a column to resolve or a
    // literal, which needs nothing.
    if (operand.kind == SqlStringOperand::Kind::kUpper) BindOperand(*operand.inner);
  }

  void BindCondition(SqlCondition& condition) const {
    switch (condition.kind) {
      case SqlCondition::Kind::kAnd:
      case SqlCondition::Kind::kOr:
        for (auto& child : condition.children) BindCondition(*child);
        break;
      case SqlCondition::Kind::kCompare:
        ResolveTyped(condition.column, true);
        break;
      case SqlCondition::Kind::kLike:
        BindOperand(*condition.operand);
        BindOperand(*condition.pattern);
        // Set on every binding, so a rebind replaces the earlier pattern; null tells the evaluator
        // to build the pattern from each row.
        condition.fixedPattern = FixedPattern(condition);
        break;
    }
  }

  // A pattern made only of literals (and UPPER) is the same for every row.
  static std::shared_ptr<const SqlLikePattern> FixedPattern(const SqlCondition& like) {
    // Comes back empty as soon as the pattern involves a column; UPPER('ab%') yields the constant
    // AB%.
    std::optional<std::string> text = SqlConstantString(*like.pattern);
    if (!text) return nullptr;
    return std::make_shared<SqlLikePattern>(*text, like.escape);
  }

  SqlOrderKey BindOrderItem(SqlOrderItem& item) const {
    // TryResolve rather than Resolve, so that a wrong qualifier and an unknown name both give the
    // ORDER BY text.
    if (!TryResolve(item.column)) RaisePrepareError(std::string(text::kUnknownOrderColumn) + item.column.Text());
    int type = schema_.Field(item.column.field).type;
    if (!IsSqlIntegerType(type) && !IsSqlStringType(type))
      RaisePrepareError(std::string(text::kInvalidFieldReference) + item.column.name);
    return {item.column.field, item.descending};
  }

 private:
  const SqlStatement& statement_;
  const SqlTableSchema& schema_;
};

}  // namespace

void CheckSqlDatabaseName(const SqlStatement& statement, std::string_view currentDatabase) {
  if (!statement.databaseName.empty() && !SameName(statement.databaseName, currentDatabase))
    RaisePrepareError(FormatText(text::kDatabaseMismatch, {statement.databaseName, currentDatabase}));
}

SqlBoundStatement BindSqlStatement(SqlStatement& statement, std::shared_ptr<const SqlTableSchema> schema) {
  Binder binder(statement, *schema);
  SqlBoundStatement bound;
  if (statement.kind == SqlStatement::Kind::kSelect) {
    if (statement.selectAll) {
      for (int i = 0; i < schema->FieldCount(); ++i) bound.selectedFields.push_back(i);
    } else {
      for (SqlColumnRef& column : statement.columns) {
        binder.Resolve(column);
        bound.selectedFields.push_back(column.field);
      }
    }
  }
  if (statement.where) binder.BindCondition(*statement.where);
  // Checked before any sort key is bound; index 64 is the 65th column, the first one over the
  // limit, and the message names it.
  if (statement.orderBy.size() > static_cast<size_t>(kMaxSqlOrderColumns))
    RaisePrepareError(std::string(text::kTooManyOrderColumns) + statement.orderBy[kMaxSqlOrderColumns].column.Text());
  for (SqlOrderItem& item : statement.orderBy) bound.orderKeys.push_back(binder.BindOrderItem(item));
  // Moved last because the loop over all fields still reads through this pointer; the binder's
  // reference stays good, as bound now holds the same object.
  bound.schema = std::move(schema);
  return bound;
}

}  // namespace ff::sql
