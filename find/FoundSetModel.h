// A table model over a found set (the field search's query or the Match table) that reads rows
// only as the view shows them: each cell is read by moving the dataset's cursor from where it last
// stood or from the nearer end, so the found set is never copied and its last page is as quick to
// show as its first. A column of a money, date or time element shows its value as the record form and the
// reports show it.
#pragma once

#include <QAbstractTableModel>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ff {
class TDataSet;
}

namespace find {

class FoundSetModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The element kind of each record column (by its stored name); other columns show their text.
  using ColumnKinds = std::map<std::string, int>;

  explicit FoundSetModel(ff::TDataSet& found, ColumnKinds kinds = {}, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // The record ID of a row; 0 when the row cannot be read.
  int32_t RecordID(int row) const;
  int64_t TotalRows() const { return total_; }
  // Someone else moved the dataset's cursor (a report ran over it).
  void CursorMoved() { cursorRow_ = -1; }
  // Whether a closed found set may be opened again to read a row; while it says no (a long run is
  // making the next found set), rows read as nothing.
  void SetReopenAllowed(std::function<bool()> allowed) { reopenAllowed_ = std::move(allowed); }

 private:
  QVariant Alignment(int column) const;
  // Puts the cursor on a row; false when the dataset has no such row.
  bool MoveTo(int row) const;

  ff::TDataSet& found_;
  const ColumnKinds kinds_;
  // The found set's column names, kept while the dataset is closed.
  std::vector<std::string> names_;
  int64_t total_ = 0;
  int idColumn_ = -1;
  mutable int cursorRow_ = -1;
  std::function<bool()> reopenAllowed_;
};

}  // namespace find
