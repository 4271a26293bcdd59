#include "find/FoundSetModel.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <utility>

#include "engine/client/DataSet.h"
#include "engine/client/Field.h"
#include "inventory/ElementKind.h"
#include "platform/ProgramLog.h"
#include "platform/Win1252.h"
#include "reports/ReportValues.h"

namespace find {

FoundSetModel::FoundSetModel(ff::TDataSet& found, ColumnKinds kinds, QObject* parent)
    : QAbstractTableModel(parent), found_(found), kinds_(std::move(kinds)) {
  try {
    if (!found_.Active()) found_.Open();
    total_ = found_.RecordCount();
    for (int i = 0; i < found_.FieldCount(); ++i) {
      names_.push_back(found_.Fields(i).FieldName());
      if (names_.back() == "ID") idColumn_ = i;
    }
  } catch (const std::exception& error) {
    qCWarning(platform::lcDatabase) << "the found records could not be counted:" << error.what();
    total_ = 0;
  }
  announced_ = static_cast<int>(std::min<int64_t>(total_, kBatchRows));
}

int FoundSetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : announced_; }

int FoundSetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(names_.size());
}

bool FoundSetModel::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && announced_ < total_; }

void FoundSetModel::fetchMore(const QModelIndex& parent) {
  if (!canFetchMore(parent)) return;
  const int more = static_cast<int>(std::min<int64_t>(total_ - announced_, kBatchRows));
  beginInsertRows({}, announced_, announced_ + more - 1);
  announced_ += more;
  endInsertRows();
}

bool FoundSetModel::MoveTo(int row) const {
  if (row < 0 || row >= total_) return false;
  // Cancelling a record shown from the grid closes every dataset; the grid reads its rows again
  // rather than going blank.
  if (!found_.Active()) {
    found_.Open();
    cursorRow_ = -1;
  }
  // Stepping from where the cursor stands keeps scrolling cheap; a far jump starts from an end.
  if (cursorRow_ < 0 || std::abs(row - cursorRow_) > row) {
    found_.First();
    cursorRow_ = 0;
  }
  cursorRow_ += found_.MoveBy(row - cursorRow_);
  return cursorRow_ == row && !found_.Eof();
}

QVariant FoundSetModel::data(const QModelIndex& index, int role) const {
  if (role == Qt::TextAlignmentRole && index.isValid()) return Alignment(index.column());
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  try {
    if (!MoveTo(index.row())) return {};
    const ff::TField& field = found_.Fields(index.column());
    const auto kind = kinds_.find(field.FieldName());
    if (kind != kinds_.end()) return reports::ReportValueText(kind->second, field);
    return QString::fromStdString(platform::Win1252ToUtf8(field.AsString()));
  } catch (const std::exception& error) {
    qCWarning(platform::lcDatabase) << "row" << index.row() << "could not be read:" << error.what();
    cursorRow_ = -1;
    return {};
  }
}

QVariant FoundSetModel::Alignment(int column) const {
  // Amounts and counts line up on their last digit, as in the form's own boxes.
  if (column < 0 || column >= static_cast<int>(names_.size())) return {};
  const auto kind = kinds_.find(names_[column]);
  const bool figure =
      kind != kinds_.end() && (kind->second == inventory::ekMoney || kind->second == inventory::ekQuantity);
  return QVariant::fromValue(
      Qt::Alignment(figure ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter));
}

QVariant FoundSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  if (section < 0 || section >= static_cast<int>(names_.size())) return {};
  return QString::fromStdString(platform::Win1252ToUtf8(names_[section]));
}

int32_t FoundSetModel::RecordID(int row) const {
  if (idColumn_ < 0) return 0;
  try {
    return MoveTo(row) ? found_.Fields(idColumn_).AsInteger() : 0;
  } catch (const std::exception& error) {
    qCWarning(platform::lcDatabase) << "row" << row << "has no readable ID:" << error.what();
    cursorRow_ = -1;
    return 0;
  }
}

}  // namespace find
