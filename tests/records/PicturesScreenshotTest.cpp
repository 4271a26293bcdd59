// Pictures of the picture windows as a person sees them: a record with its picture and the
// picture panel, the viewer at quarter size, and the message window counting a bulk load. Saved
// as PNG files in the build folder's screenshots/.
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "records/MyMessage.h"
#include "records/Picture.h"
#include "tests/records/PictureFixture.h"
#include "tests/support/Screenshot.h"

namespace records::testing {
namespace {

class PicturesScreenshot : public PictureFixture {
 protected:
  // Wide enough for the picture panel beside the other elements.
  void SetUp() override { OpenInventory(PotteryDesign(440)); }

  // A small landscape: sky, sun, hills and a house, as a JPEG file.
  std::string Landscape(const std::string& name) {
    QImage scene(640, 480, QImage::Format_RGB888);
    QPainter painter(&scene);
    QLinearGradient sky(0, 0, 0, 300);
    sky.setColorAt(0, QColor(70, 130, 210));
    sky.setColorAt(1, QColor(190, 220, 250));
    painter.fillRect(scene.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(250, 210, 60));
    painter.drawEllipse(QPoint(500, 100), 45, 45);
    painter.setBrush(QColor(60, 140, 60));
    painter.drawEllipse(QRect(-200, 260, 700, 400));
    painter.setBrush(QColor(40, 110, 50));
    painter.drawEllipse(QRect(250, 300, 700, 400));
    painter.setBrush(QColor(180, 60, 40));
    painter.drawRect(180, 300, 90, 70);
    painter.setBrush(QColor(90, 50, 40));
    painter.drawPolygon(QPolygon({QPoint(170, 300), QPoint(225, 250), QPoint(280, 300)}));
    painter.end();
    imaging::RgbImage image;
    image.Allocate(scene.width(), scene.height());
    for (int y = 0; y < scene.height(); ++y) std::memcpy(image.Row(y), scene.constScanLine(y), image.Stride());
    return root.Write("photos/" + name, fixtures::MakeJpeg(image));
  }

  void RecordWithTwoPictures() {
    StartAdding();
    TypeEveryValue();
    AddThroughPanel(Landscape("hillside.jpg"));
    AddThroughPanel(Photo("red.jpg", 300, 400, kRed));
    ClickAction();
    ClickCancel();
  }
};

TEST_F(PicturesScreenshot, ARecordWithItsPictureAndThePanel) {
  RecordWithTwoPictures();
  ASSERT_TRUE(Records().ShowRecord(1, mdEdit));
  ASSERT_TRUE(Panel().isVisible());
  // The panel lies inside the form, below the picture, clear of it.
  EXPECT_TRUE(Form().rect().contains(Panel().geometry()));
  EXPECT_GT(Panel().y(), Form().PictureElement()->geometry().bottom());
  testsupport::SaveScreenshot(Form(), "record_form_picture.png");
  Click(Panel().btnNextImage);
  testsupport::SaveScreenshot(Form(), "record_form_picture_next.png");
}

TEST_F(PicturesScreenshot, TheViewerAtQuarterSize) {
  RecordWithTwoPictures();
  ASSERT_TRUE(Records().ShowRecord(1, mdView));
  Click(Panel().btnViewImage);
  TfrmPicture& viewer = windows->frmPicture();
  ASSERT_TRUE(viewer.isVisible());
  // Under the X server the screen is 1024 x 768.
  if (QGuiApplication::primaryScreen()->size() == QSize(1024, 768)) {
    EXPECT_EQ(viewer.size(), QSize(512, 384));
  }
  for (QWidget* button : std::initializer_list<QWidget*>{&viewer.btnClose, &viewer.btnQuarter, &viewer.btnHalf,
                                                         &viewer.btnFull, &viewer.btnExport, &viewer.btnPrint})
    EXPECT_TRUE(viewer.rect().contains(button->geometry())) << button->objectName().toStdString();
  testsupport::SaveScreenshot(viewer, "picture_viewer_quarter.png");
}

TEST_F(PicturesScreenshot, TheBulkLoadMessageWindow) {
  TfrmMyMessage& message = windows->frmMyMessage();
  message.ShowWaitMessage("Bulk Load Processing, Please Wait.");
  message.ShowWaitCount();
  message.ShowWaitProgress(25);
  message.SetWaitCount(7);
  for (QWidget* part : std::initializer_list<QWidget*>{&message.lblMessage, &message.lblCountText, &message.lblCount,
                                                       &message.pbProgress, &message.btnCancel})
    EXPECT_TRUE(message.rect().contains(part->geometry())) << part->objectName().toStdString();
  testsupport::SaveScreenshot(message, "bulk_load_message.png");
  message.CloseWaitMessage();
}

}  // namespace
}  // namespace records::testing
