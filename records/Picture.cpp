/*
 * Shows one picture file in a fixed-size window and hands the same file to printing and export.
 * OpenPictureViewer runs its steps in a set order: SizeWindow fixes the window and the button
 * places, SetPictureSize derives the picture area from them and sizes target_, the loader fills
 * target_, and ShowTarget puts it on the label. The file name is asked of pictureFile_ each time
 * and not kept, so each action works on the picture current at that moment.
 */
#include "records/Picture.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "designer/WindowFrame.h"
#include "imaging/PictureLoading.h"
#include "imaging/QtPicture.h"
#include "platform/MessageService.h"
#include "records/MyMessage.h"
#include "records/PictureExport.h"
#include "records/ViewerGeometry.h"
#include "reports/ProcessImage.h"

namespace records {

namespace {

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;

}  // namespace

TfrmPicture::TfrmPicture(QWidget& mainWindow, TfrmMyMessage& message)
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint), mainWindow_(mainWindow), message_(message) {
  setObjectName("frmPicture");
  setWindowTitle("Picture");
  iPicture.setParent(this);
  iPicture.setObjectName("iPicture");
  iPicture.setAlignment(Qt::AlignCenter);
  iPicture.setAutoFillBackground(true);
  QPalette white = iPicture.palette();
  white.setColor(QPalette::Window, Qt::white);
  iPicture.setPalette(white);
  const std::pair<QPushButton*, const char*> buttons[] = {
      {&btnClose, "btnClose"}, {&btnQuarter, "btnQuarter"}, {&btnHalf, "btnHalf"},          {&btnFull, "btnFull"},
      {&btnPrint, "btnPrint"}, {&btnExport, "btnExport"},   {&btnEditImage, "btnEditImage"}};
  for (const auto& [button, name] : buttons) {
    button->setParent(this);
    button->setObjectName(name);
    button->resize(kButtonWidth, kButtonHeight);
    button->setAutoDefault(false);
  }
  btnEditImage.hide();
  btnEditImage.setEnabled(false);
  // close only hides the window, as it is not set to delete itself on closing; the next
  // OpenPictureViewer shows it again.
  connect(&btnClose, &QPushButton::clicked, this, &QWidget::close);
  // Each size button loads the file anew, so going from quarter to full does not enlarge the small
  // copy.
  connect(&btnFull, &QPushButton::clicked, this, [this] { OpenPictureViewer(ViewerGeometry::kFull); });
  connect(&btnHalf, &QPushButton::clicked, this, [this] { OpenPictureViewer(ViewerGeometry::kHalf); });
  connect(&btnQuarter, &QPushButton::clicked, this, [this] { OpenPictureViewer(ViewerGeometry::kQuarter); });
  connect(&btnPrint, &QPushButton::clicked, this, [this] { PrintPicture(); });
  connect(&btnExport, &QPushButton::clicked, this, [this] { ExportPicture(); });
}

bool TfrmPicture::OpenPictureViewer(int sizeCode) {
  message_.ShowWaitMessage("Picture Loading, Please Wait.");
  SizeWindow(sizeCode);
  SetPictureSize();
  // Calling an empty std::function would throw, so with no source set an empty path goes to the
  // loader instead.
  const QString path = pictureFile_ ? pictureFile_() : QString();
  const imaging::PictureResult result = imaging::LoadPictureFile(QFile::encodeName(path).toStdString(), target_);
  // Only an unreadable file ends here. A viewer that was hidden stays hidden, while one already
  // open has taken the new size.
  if (result.failure == imaging::PictureFailure::kFileUnreadable) {
    message_.CloseWaitMessage();
    platform::Messages().ShowMessage("Error Loading Picture");
    return false;
  }
  ShowTarget();
  show();
  raise();
  activateWindow();
  message_.CloseWaitMessage();
  // Pictures that cannot be decoded leave the area white, with the reason.
  imaging::ShowPictureMessages(result);
  return true;
}

// The wanted size comes from the whole screen, the room it must fit in from the part task bars
// leave free; without a screen both fall back to 1024 by 768. SetPictureSize reads the width and
// the Close button's y set here, so this must run first.
void TfrmPicture::SizeWindow(int sizeCode) {
  sizeCode_ = sizeCode;
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QSize screenSize = screen != nullptr ? screen->size() : QSize(1024, 768);
  const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  ViewerSize wanted = ViewerGeometry::WindowSize(screenSize.width(), screenSize.height(), sizeCode);
  wanted.width = std::max(wanted.width, ViewerGeometry::MinimumWidth(kButtonWidth));
  const QSize frame = designer::FrameExtent(*this);
  const ViewerRect place = ViewerGeometry::FitIntoRoom(
      wanted, 1, ViewerGeometry::WindowTop(sizeCode, mainWindow_.y(), mainWindow_.height()),
      {available.x(), available.y(), available.width(), available.height()}, {frame.width(), frame.height()});
  const ViewerSize size{place.width, place.height};
  setFixedSize(size.width, size.height);
  const ViewerLayout layout = ViewerGeometry::Layout(size.width, size.height, kButtonWidth, kButtonHeight);
  iPicture.setGeometry(layout.picture.left, layout.picture.top, layout.picture.width, layout.picture.height);
  const std::pair<QPushButton*, int> lefts[] = {{&btnClose, layout.closeLeft},   {&btnQuarter, layout.quarterLeft},
                                                {&btnHalf, layout.halfLeft},     {&btnFull, layout.fullLeft},
                                                {&btnExport, layout.exportLeft}, {&btnPrint, layout.printLeft}};
  for (const auto& [button, left] : lefts) button->move(left, layout.buttonTop);
  // Seven pixels to the left of Print: with Print at 300 this gives 300 - 7 - 75 = 218.
  btnEditImage.move(layout.printLeft - 7 - kButtonWidth, layout.buttonTop);
  move(place.left, place.top);
}

void TfrmPicture::SetPictureSize() {
  const ViewerRect area = ViewerGeometry::PictureArea(width(), btnClose.y());
  if (area.width < 1 || area.height < 1) {
    platform::Messages().ShowMessage("Error, SetPictureSize.");
    return;
  }
  QImage stretched(area.width, area.height, QImage::Format_RGB888);
  stretched.fill(Qt::white);
  const QImage old = imaging::ToQImage(target_.Picture());
  // A null image leaves the area plain white; otherwise drawImage fills the whole rectangle
  // without keeping the proportions.
  if (!old.isNull()) {
    QPainter painter(&stretched);
    painter.drawImage(stretched.rect(), old);
  }
  iPicture.setGeometry(area.left, area.top, area.width, area.height);
  iPicture.setPixmap(QPixmap::fromImage(stretched));
  // The loader fits the picture into target_, so the size has to be set before LoadPictureFile is
  // called.
  target_.SetSize(area.width, area.height);
}

void TfrmPicture::ShowTarget() { iPicture.setPixmap(QPixmap::fromImage(imaging::ToQImage(target_.Picture()))); }

void TfrmPicture::ExportPicture() {
  PictureExport::ExportPicture(pictureFile_ ? pictureFile_() : QString(), QDir::homePath());
  btnClose.setFocus(Qt::OtherFocusReason);
}

// Works from the file and not from target_, so the size shown on screen does not limit the print.
void TfrmPicture::PrintPicture() {
  reports::TProcessImage image(pictureFile_ ? pictureFile_() : QString());
  image.PrintWholePicture();
}

}  // namespace records
