#include "find/FoundSetModel.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <limits>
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
  // A view asks only for the rows it shows, so every row is announced at once and the scroll bar
  // and the last row are the found set's own.
  total_ = std::min<int64_t>(total_, std::numeric_limits<int>::max());
}

int FoundSetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : static_cast<int>(total_); }

int FoundSetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(names_.size());
}

bool FoundSetModel::MoveTo(int row) const {
  if (row < 0 || row >= total_) return false;
  // Cancelling a record shown from the grid closes every dataset; the grid reads its rows again
  // rather than going blank.
  if (!found_.Active()) {
    if (reopenAllowed_ && !reopenAllowed_()) return false;
    found_.Open();
    cursorRow_ = -1;
  }
  // Steps from whichever is nearest of the cursor, the first row and the last, so the last page of
  // a large set is as quick to reach as the first.
  const int last = static_cast<int>(total_ - 1);
  const int fromCursor = cursorRow_ < 0 ? last + 1 : std::abs(row - cursorRow_);
  if (row <= fromCursor && row <= last - row) {
    found_.First();
    cursorRow_ = 0;
  } else if (last - row < fromCursor) {
    found_.Last();
    cursorRow_ = last;
  }
  const int wanted = row - cursorRow_;
  const int moved = found_.MoveBy(wanted);
  cursorRow_ += moved;
  // Standing on the last row after Last still reads as the end of the set, so the end flag does not
  // tell a missing row; a short move does.
  return moved == wanted && !found_.IsEmpty();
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
