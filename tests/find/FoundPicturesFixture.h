// The lists of found records over the "Pottery" inventory, which has a picture element: records
// whose descriptions share the word "tile" (record 1 with a wide red photo, record 2 with a tall
// blue one), found by a word search through the Find dialog as a person runs one.
#pragma once

#include <QRadioButton>

#include "find/FoundPictures.h"
#include "find/WhichReport.h"
#include "records/Picture.h"
#include "tests/records/PictureFixture.h"

namespace find {

class FoundPictures : public records::testing::PictureFixture {
 protected:
  FoundPictures() { windows->RecordForm().SetFindDialog(&FindWindow()); }
  ~FoundPictures() override { windows->RecordForm().SetFindDialog(nullptr); }

  // Records 1..count, each "tile N".
  void AddTileRecords(int count) {
    // The word index of an empty inventory is made before its first record, as bulk load does.
    Records().RebuildWordIndex();
    for (int n = 1; n <= count; ++n) {
      Description().setText(QString("tile %1").arg(n));
      ASSERT_EQ(Records().AppendFormRecord(), n);
    }
    for (const auto& [id, colour] : {std::pair{1, kRed}, std::pair{2, kBlue}}) {
      // One wide photo and one tall, which a tile fits by width and by height.
      const std::string path =
          Photo("photo" + std::to_string(id) + ".jpg", id == 1 ? 400 : 300, id == 1 ? 300 : 400, colour);
      ASSERT_TRUE(Pictures().LoadPictureFile(QString::fromStdString(path)));
      ASSERT_TRUE(Pictures().StorePicture(QString::fromStdString(path), id, 1));
    }
  }

  TfrmFind& FindWindow() { return windows->frmFind(); }
  TfrmWhichReport& Which() { return windows->frmWhichReport(); }
  TfrmFoundPictures& Tiles() { return windows->frmFoundPictures(); }
  TfrmGridReport& Grid() { return windows->frmGridReport(); }

  // Opens the Find dialog from the main window and runs a word search with "OK".
  void SearchWords(const char* mainButton, const QString& words) {
    ClickMain(mainButton);
    auto* phrase = FindWindow().findChild<QLineEdit*>("sfSearchPhrase");
    phrase->setFocus();
    QTest::keyClicks(phrase, words);
    QTest::mouseClick(FindWindow().findChild<QPushButton*>("btnOK"), Qt::LeftButton);
  }
  // The which-list dialog's choice, then its "OK".
  void ChooseList(QRadioButton& choice) {
    QTest::mouseClick(&choice, Qt::LeftButton, {}, QPoint(8, choice.height() / 2));
    QTest::mouseClick(&Which().btnOK, Qt::LeftButton);
  }
  void ShowPictureList(const char* mainButton) {
    SearchWords(mainButton, "tile");
    ASSERT_TRUE(Which().isVisible());
    ChooseList(Which().rbPictureList);
    ASSERT_TRUE(Tiles().isVisible());
  }

  // The record IDs the tiles stand for, in slot order.
  std::vector<int> TileIDs() {
    std::vector<int> ids;
    for (const auto& tile : Tiles().Images()) ids.push_back(tile->RecordID());
    return ids;
  }
  static std::vector<int> Range(int first, int last, int padTo = 0) {
    std::vector<int> ids;
    for (int id = first; id <= last; ++id) ids.push_back(id);
    while (static_cast<int>(ids.size()) < padTo) ids.push_back(0);
    return ids;
  }
  QColor TileCentre(int slot) {
    TMyImage& tile = *Tiles().Images().at(static_cast<size_t>(slot));
    return tile.grab().toImage().pixelColor(tile.width() / 2, tile.height() / 2);
  }
};

}  // namespace find
