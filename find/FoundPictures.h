// The found-pictures window: the found set as pages of thumbnail tiles (nine to a row), paged with
// "Next" and "Previous". A double-click on a tile shows its record in the form mode the Find
// dialog was opened with, or its first picture in the viewer in View mode. Non-modal and reused.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <memory>
#include <optional>
#include <vector>

#include "find/MyImage.h"
#include "find/PicturePages.h"
#include "find/TileThumbnails.h"

namespace designer {
class TfrmInventory;
}
namespace ff {
class TDataSet;
}
namespace records {
class RecordController;
}

namespace find {

class TfrmFoundPictures : public QDialog {
  Q_OBJECT

 public:
  // The tile size class follows screenHeight, once.
  TfrmFoundPictures(QWidget& mainWindow, designer::TfrmInventory& form, records::RecordController& records,
                    int screenHeight);
  ~TfrmFoundPictures() override;

  // Shows the first page of the found set (opened when it is closed) for picking in a form mode;
  // false when the found set cannot be read.
  bool ShowFoundPictures(ff::TDataSet& found, int mode);

  const TileClass& Tiles() const { return tileClass_; }
  const std::vector<std::unique_ptr<TMyImage>>& Images() const { return tiles_; }
  const PicturePages* Pages() const { return pages_ ? &*pages_ : nullptr; }

  QPushButton btnClose{"Close"};
  QPushButton btnNext{"Next"};
  QPushButton btnPrevious{"Previous"};
  QPushButton btnDeleteAll{"Delete All"};

 protected:
  void reject() override;

 private:
  void Arrange();
  // Draws the rows into the tiles from slot 0, creating the tiles the first page needs.
  void DrawPage(const PageRows& rows, bool createTiles);
  void ChangePage(bool next);
  void ApplyButtons();
  void TileDoubleClicked(int32_t id);
  void DeleteAll();
  void RemoveTiles();

  QWidget& mainWindow_;
  designer::TfrmInventory& form_;
  records::RecordController& records_;
  TileClass tileClass_;
  TileThumbnails thumbnails_;
  std::vector<std::unique_ptr<TMyImage>> tiles_;
  std::optional<PicturePages> pages_;
  ff::TDataSet* found_ = nullptr;
  int mode_ = 0;
};

}  // namespace find
