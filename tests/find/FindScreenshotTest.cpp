// Pictures of the Find dialog, the found-records grid, the which-list dialog and a page of
// thumbnails for a person to look at.
#include <QDir>
#include <QTableView>

#include "tests/find/FindFixture.h"
#include "tests/find/FoundPicturesFixture.h"

namespace find {
namespace {

void Save(QWidget& window, const char* fileName) {
  QDir().mkpath(QStringLiteral(QUILLERY_SCREENSHOT_DIR));
  const QString path = QDir(QStringLiteral(QUILLERY_SCREENSHOT_DIR)).filePath(fileName);
  ASSERT_TRUE(window.grab().save(path, "PNG")) << path.toStdString();
}

TEST_F(GridReport, Screenshots) {
  ClickMain("btnEdit");
  FieldSearch("Color", "red");
  Save(Dialog(), "find_dialog.png");
  Click("btnOK");
  ASSERT_TRUE(Grid().isVisible());
  Grid().Grid()->setCurrentIndex(Cell(1, 1));
  Save(Grid(), "find_grid.png");
}

TEST_F(FoundPictures, Screenshots) {
  AddTileRecords(12);
  SearchWords("btnView", "tile");
  ASSERT_TRUE(Which().isVisible());
  Save(Which(), "find_which_report.png");
  ChooseList(Which().rbPictureList);
  ASSERT_TRUE(Tiles().isVisible());
  Save(Tiles(), "find_picture_list.png");
}

}  // namespace
}  // namespace find
