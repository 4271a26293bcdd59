// Pictures of the Find dialog, the found-records grid, the which-list dialog and a page of
// thumbnails for a person to look at.
#include <QDir>
#include <QLabel>
#include <QTableView>
#include <cstdlib>

#include "tests/find/FindFixture.h"
#include "tests/find/FoundPicturesFixture.h"

namespace find {
namespace {

// Every control inside its window and every caption fitting its button, then the picture, named
// with QUILLERY_SHOT_SUFFIX when a run sets one (the 120 pixels-per-inch run does).
void Save(QWidget& window, const char* name) {
  for (QWidget* child : window.findChildren<QWidget*>()) {
    if (!child->isVisible() || child->parentWidget() != &window) continue;
    EXPECT_TRUE(window.rect().contains(child->geometry())) << name << " " << child->objectName().toStdString();
    if (auto* button = qobject_cast<QPushButton*>(child)) {
      EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), button->width()) << name;
    }
  }
  const char* suffix = std::getenv("QUILLERY_SHOT_SUFFIX");
  QDir folder(QStringLiteral(QUILLERY_SCREENSHOT_DIR));
  folder.mkpath(".");
  const QString path = folder.filePath(QString(name) + (suffix ? suffix : "") + ".png");
  ASSERT_TRUE(window.grab().save(path, "PNG")) << path.toStdString();
}

TEST_F(GridReport, Screenshots) {
  ClickMain("btnEdit");
  FieldSearch("Color", "red");
  Save(Dialog(), "find_dialog");
  Click("btnOK");
  ASSERT_TRUE(Grid().isVisible());
  Grid().Grid()->setCurrentIndex(Cell(1, 1));
  Save(Grid(), "find_grid");
}

TEST_F(FindDialog, ScreenshotWithTheCountAndASuggestion) {
  ClickMain("btnView");
  WordSearch("red gardne");
  auto& line = Control<QLabel>("lblMatchCount");
  auto& suggestion = Control<QLabel>("lblDidYouMean");
  QTRY_COMPARE(line.text(), QString("no records"));
  QTRY_VERIFY(suggestion.isVisible());
  Save(Dialog(), "find_dialog_did_you_mean");
  Control<QLineEdit>("sfSearchPhrase").clear();
  WordSearch("red");
  QTRY_COMPARE(line.text(), QString("2 records"));
  Save(Dialog(), "find_dialog_count");
}

TEST_F(FoundPictures, Screenshots) {
  AddTileRecords(12);
  SearchWords("btnView", "tile");
  ASSERT_TRUE(Which().isVisible());
  Save(Which(), "find_which_report");
  ChooseList(Which().rbPictureList);
  ASSERT_TRUE(Tiles().isVisible());
  Save(Tiles(), "find_picture_list");
}

}  // namespace
}  // namespace find
