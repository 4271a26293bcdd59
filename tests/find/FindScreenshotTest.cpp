// Pictures of the Find dialog and the found-records grid for a person to look at.
#include <QDir>
#include <QTableView>

#include "tests/find/FindFixture.h"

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

}  // namespace
}  // namespace find
