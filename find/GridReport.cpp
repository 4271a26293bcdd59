/*
 * Lists a found set in a table and turns a picked row into a record shown in the form.
 * ShowFoundGrid builds a new model over the caller's dataset; OK and a double-click both end in
 * ShowRowRecord, and Print runs a report over the same dataset. The dataset is borrowed, so it
 * must outlive the listing. Detach lets go of it before the next listing, on closing and on
 * destruction.
 */
#include "find/GridReport.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

#include "designer/Inventory.h"
#include "designer/MainWindowLink.h"
#include "find/FoundSetModel.h"
#include "inventory/ElementKind.h"
#include "inventory/InventoryDatabase.h"
#include "platform/MessageService.h"
#include "records/RecordController.h"
#include "reports/InventoryReport.h"
#include "reports/ReportValues.h"

namespace find {

namespace {
constexpr int kRowsMeasured = 20;
}  // namespace

// Places the buttons from the bottom right corner leftwards and gives the table what is left above
// them. A 640 x 300 client with 75 x 25 buttons puts OK at x 560, y 270, Cancel at x 475 and Print
// at x 390; the table is 630 wide and 264 high, which leaves five pixels free above the buttons.
GridLayout GridLayoutFor(QSize client, QSize button) {
  GridLayout layout;
  layout.ok = QRect(QPoint(client.width() - 5 - button.width(), client.height() - 5 - button.height()), button);
  layout.cancel = layout.ok.translated(-(10 + button.width()), 0);
  layout.print = layout.cancel.translated(-(10 + button.width()), 0);
  layout.grid = QRect(1, 1, client.width() - 10, layout.ok.top() - 5 - 1);
  return layout;
}

TfrmGridReport::TfrmGridReport(QWidget& mainWindow, designer::TfrmInventory& form, records::RecordController& records)
    : mainWindow_(mainWindow), form_(form), records_(records) {
  setObjectName("frmGridReport");
  setWindowTitle("Grid Report");
  setModal(false);
  grid_ = new QTableView(this);
  grid_->setObjectName("DBGrid1");
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->verticalHeader()->setDefaultSectionSize(20);
  btnPrint_ = new QPushButton("Print", this);
  btnPrint_->setObjectName("btnPrint");
  btnCancel_ = new QPushButton("Cancel", this);
  btnCancel_->setObjectName("btnCancel");
  btnOK_ = new QPushButton("OK", this);
  btnOK_->setObjectName("btnOK");
  for (QPushButton* button : {btnPrint_, btnCancel_, btnOK_}) {
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the table
    // would then press one of them.
    button->setAutoDefault(false);
    button->resize(75, 25);
  }
  connect(btnOK_, &QPushButton::clicked, this, [this] { OnOK(); });
  // Goes through reject, as Escape does, so both ways out release the found set and close the
  // queries.
  connect(btnCancel_, &QPushButton::clicked, this, [this] { reject(); });
  connect(btnPrint_, &QPushButton::clicked, this, [this] { OnPrint(); });
  connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { ShowRowRecord(index.row()); });
  resize(640, 300);
}

// The model is a member and is destroyed before the table, which the QWidget base class deletes
// later; Detach unhooks it from the table first.
TfrmGridReport::~TfrmGridReport() { Detach(); }

void TfrmGridReport::ShowFoundGrid(ff::TDataSet& found, int mode) {
  // The window is reused, so the previous set's model may still be attached and still refer to its
  // dataset.
  Detach();
  found_ = &found;
  mode_ = mode;
  FoundSetModel::ColumnKinds kinds;
  for (const auto& element : form_.ElementList()) {
    const int kind = element->Kind();
    // Only these kinds need formatting; columns left out of the map show their stored text. The
    // key must be the column's stored name, since the model looks kinds up by field name.
    if (kind == inventory::ekMoney || kind == inventory::ekDate || kind == inventory::ekTime)
      kinds[reports::ReportColumnName(element->ElementName())] = kind;
  }
  model_ = std::make_unique<FoundSetModel>(found, std::move(kinds));
  // A search under way may be filling the very dataset on a worker.
  model_->SetReopenAllowed([&data = form_.Main().Data()] { return !data.LongRunActive(); });
  // The view does not take ownership; model_ keeps the model alive until Detach.
  grid_->setModel(model_.get());
  // Wide enough for what the first screenful holds, so titles and dates are not cut short; later
  // rows are not read for it.
  grid_->horizontalHeader()->setResizeContentsPrecision(kRowsMeasured);
  grid_->resizeColumnsToContents();
  const QRect main = mainWindow_.frameGeometry();
  move(main.left(), main.top() + main.height());
  show();
  raise();
  activateWindow();
}

// The table must drop the model before it is destroyed. The dataset is only forgotten here, not
// closed.
void TfrmGridReport::Detach() {
  grid_->setModel(nullptr);
  model_.reset();
  found_ = nullptr;
}

void TfrmGridReport::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  const GridLayout layout = GridLayoutFor(size(), btnOK_->size());
  btnOK_->setGeometry(layout.ok);
  btnCancel_->setGeometry(layout.cancel);
  btnPrint_->setGeometry(layout.print);
  grid_->setGeometry(layout.grid);
}

void TfrmGridReport::OnOK() {
  // After Detach there is no model, and a fresh listing has no current row until one is picked.
  if (!model_ || !grid_->currentIndex().isValid()) {
    platform::Messages().ShowMessage("No record has been selected.");
    btnCancel_->setFocus();
    return;
  }
  ShowRowRecord(grid_->currentIndex().row());
}

void TfrmGridReport::ShowRowRecord(int row) {
  if (!model_) return;
  // RecordID gives 0 for a row that cannot be read or a set without an ID column; nothing is shown
  // then.
  if (const int32_t id = model_->RecordID(row); id > 0) records_.ShowRecord(id, mode_);
}

void TfrmGridReport::OnPrint() {
  if (!found_) return;
  reports::PrintFoundReport(form_.Main().Data(), *found_, form_.HasPicture(), pictures_.Pictures(), report_);
  // The report moves the dataset's cursor, so the row the model remembers no longer holds.
  // Stepping from it would show the wrong records; once forgotten, the next read starts from the
  // first or last row.
  if (model_) model_->CursorMoved();
}

void TfrmGridReport::reject() {
  // Detach must come before the query is closed: a model still attached to a closed dataset opens
  // it again at the next row it reads.
  Detach();
  pictures_.Close();
  form_.Main().Data().ffqInventory.Close();
  QDialog::reject();
}

}  // namespace find
