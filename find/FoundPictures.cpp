/*
 * Shows a found set as pages of picture tiles in a window that stays open beside the others.
 * Opening a set counts its rows, derives the pages and the layout from that count, and makes the
 * tiles while drawing the first page; changing pages refills those same tiles. Page, tile and
 * button code share the found set, the pages and the form mode. Closing the window closes the
 * found set and drops tiles and pages.
 */
#include "find/FoundPictures.h"

#include <algorithm>
#include <exception>

#include "designer/Inventory.h"
#include "designer/MainWindowLink.h"
#include "engine/client/DataSet.h"
#include "engine/client/Field.h"
#include "inventory/FormMode.h"
#include "inventory/InventoryDatabase.h"
#include "platform/MessageService.h"
#include "records/RecordController.h"

namespace find {

namespace {

QString CaptionFor(int mode) {
  if (mode == inventory::mdView) return "Picture List for View";
  if (mode == inventory::mdDelete) return "Picture List for Delete";
  return "Picture List for Edit";
}

void ShowErrorOf(const std::exception& error) { platform::Messages().ShowError(QString::fromUtf8(error.what())); }

}  // namespace

// The thumbnails are built from the tile class, so the class must declare tileClass_ before
// thumbnails_: members are initialised in declaration order, whatever the order written here.
TfrmFoundPictures::TfrmFoundPictures(QWidget& mainWindow, designer::TfrmInventory& form,
                                     records::RecordController& records, int screenHeight)
    : mainWindow_(mainWindow),
      form_(form),
      records_(records),
      tileClass_(TileClassFor(screenHeight)),
      thumbnails_(form.Main().Data().fftImages, tileClass_) {
  setObjectName("frmFoundPictures");
  setModal(false);
  setWindowTitle(CaptionFor(inventory::mdEdit));
  const std::pair<QPushButton*, const char*> buttons[] = {
      {&btnClose, "btnClose"}, {&btnNext, "btnNext"}, {&btnPrevious, "btnPrevious"}, {&btnDeleteAll, "btnDeleteAll"}};
  for (const auto& [button, name] : buttons) {
    // The dialog becomes the parent although the buttons are members: a button's destructor takes
    // it off the parent's child list, so QDialog does not delete it a second time.
    button->setParent(this);
    button->setObjectName(name);
    button->setAutoDefault(false);
    // At least 75 wide, wider when the caption needs it: a hint of 90 gives 90. Arrange passes
    // these widths on to the layout.
    button->resize(std::max(75, button->sizeHint().width()), 25);
  }
  connect(&btnClose, &QPushButton::clicked, this, [this] { reject(); });
  connect(&btnNext, &QPushButton::clicked, this, [this] { ChangePage(true); });
  connect(&btnPrevious, &QPushButton::clicked, this, [this] { ChangePage(false); });
  connect(&btnDeleteAll, &QPushButton::clicked, this, [this] { DeleteAll(); });
}

// The buttons go first: they are members, the tiles children made later.
TfrmFoundPictures::~TfrmFoundPictures() { RemoveTiles(); }

// Keeps a pointer to the set, which must therefore outlive its display here. When opening or
// counting fails, the error is shown, the pointer is cleared and false is returned before anything
// is laid out.
bool TfrmFoundPictures::ShowFoundPictures(ff::TDataSet& found, int mode) {
  RemoveTiles();
  found_ = &found;
  mode_ = mode;
  setWindowTitle(CaptionFor(mode));
  btnDeleteAll.setVisible(mode == inventory::mdDelete);
  int64_t count = 0;
  try {
    if (!found.Active()) found.Open();
    count = found.RecordCount();
  } catch (const std::exception& error) {
    found_ = nullptr;
    ShowErrorOf(error);
    return false;
  }
  // Must come before Arrange and the first DrawPage, which use the pages without checking for
  // them.
  pages_.emplace(count, tileClass_);
  Arrange();
  DrawPage(pages_->FirstPage(), true);
  ApplyButtons();
  const QRect main = mainWindow_.frameGeometry();
  // With fewer than six tile rows the window goes to the top of the screen, otherwise directly
  // below the main window: top 0 and height 120 give 120.
  move(1, tileClass_.rows < 6 ? 1 : main.top() + main.height());
  show();
  raise();
  activateWindow();
  return true;
}

void TfrmFoundPictures::Arrange() {
  const PictureWindowLayout layout =
      pages_->Layout({btnClose.width(), btnNext.width(), btnPrevious.width(), btnDeleteAll.width(), btnClose.height(),
                      mode_ == inventory::mdDelete});
  setFixedSize(layout.client);
  btnClose.setGeometry(layout.close);
  btnNext.setGeometry(layout.next);
  btnPrevious.setGeometry(layout.previous);
  btnDeleteAll.setGeometry(layout.deleteAll);
}

// Fills tiles from the rows of one page. With createTiles a tile is made for each row read, so a
// short first page leaves fewer tiles than a full page would hold.
void TfrmFoundPictures::DrawPage(const PageRows& rows, bool createTiles) {
  if (!found_) return;
  // A failure here is only reported: the loop still runs and gives the tiles their record IDs.
  if (!thumbnails_.Open()) platform::Messages().ShowMessage(TileThumbnails::kCannotOpenImages);
  try {
    // A search run meanwhile closes every dataset; the page reads the found set afresh.
    if (!found_->Active()) found_->Open();
    found_->First();
    // The offset counts from the first row, hence First before it: rows.first of 20 lands on the
    // 21st row.
    found_->MoveBy(static_cast<int>(rows.first));
    for (int slot = 0; slot < rows.count && !found_->Eof(); ++slot, found_->Next()) {
      if (createTiles) {
        tiles_.push_back(std::make_unique<TMyImage>(this, TileRect(tileClass_, slot)));
        connect(tiles_.back().get(), &TMyImage::DoubleClicked, this, [this](int32_t id) { TileDoubleClicked(id); });
        tiles_.back()->show();
      }
      // Later pages make no tiles, so drawing stops where the existing ones end.
      if (slot >= static_cast<int>(tiles_.size())) break;
      TMyImage& tile = *tiles_[static_cast<size_t>(slot)];
      tile.SetRecordID(found_->FieldByName("ID").AsInteger());
      tile.ShowPicture(thumbnails_.Draw(tile.RecordID()));
    }
  } catch (const std::exception& error) {
    ShowErrorOf(error);
  }
  // Reached after an error too, so the images do not stay open; messages gathered while drawing
  // are shown only after this.
  thumbnails_.Close();
  for (const std::string& message : thumbnails_.TakeMessages())
    platform::Messages().ShowMessage(QString::fromStdString(message));
}

void TfrmFoundPictures::ChangePage(bool next) {
  if (!pages_) return;
  // The new page may have fewer rows than there are tiles: with 20 tiles and 5 rows left, the
  // other 15 would keep the old page's pictures.
  for (const auto& tile : tiles_) tile->FillWhite();
  DrawPage(next ? pages_->NextPage() : pages_->PreviousPage(), false);
  ApplyButtons();
}

void TfrmFoundPictures::ApplyButtons() {
  // Without pages the buttons take the default states of PageButtons.
  const PageButtons buttons = pages_ ? pages_->Buttons() : PageButtons{};
  btnNext.setEnabled(buttons.next);
  btnPrevious.setEnabled(buttons.previous);
}

void TfrmFoundPictures::TileDoubleClicked(int32_t id) {
  if (id <= 0) return;
  if (mode_ == inventory::mdView) {
    // The viewer shows the current picture: the record's first once it is loaded.
    if (records_.LoadRecord(id)) records_.OpenPictureViewer();
    return;
  }
  records_.ShowRecord(id, mode_);
}

void TfrmFoundPictures::DeleteAll() {
  const QString question =
      QString("You have requested to delete %1 Photos.\n Are you Sure?").arg(pages_ ? pages_->RowCount() : 0);
  if (platform::Messages().AskYesNo("Are You Sure?", question))
    reject();
  else
    btnClose.setFocus();
}

// "Close", Escape and the window's own close all come here.
void TfrmFoundPictures::reject() {
  // An error while closing is shown but does not stop the rest of the cleanup. Clearing the
  // pointer afterwards means a second call does not touch the set again.
  try {
    if (found_) found_->Close();
  } catch (const std::exception& error) {
    ShowErrorOf(error);
  }
  found_ = nullptr;
  thumbnails_.Close();
  RemoveTiles();
  QDialog::reject();
}

// Tiles and pages go together; without pages, ChangePage returns at once instead of drawing into
// tiles that are gone.
void TfrmFoundPictures::RemoveTiles() {
  tiles_.clear();
  pages_.reset();
}

}  // namespace find
