// TfrmPicture: the picture viewer. Shows the record form's current picture (its copy in the
// Images folder) at one of three sizes worked out from the screen, and prints or exports it.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <functional>

#include "imaging/PictureTarget.h"

namespace records {

class TfrmMyMessage;

class TfrmPicture : public QWidget {
 public:
  TfrmPicture(QWidget& mainWindow, TfrmMyMessage& message);

  // Where the picture to show comes from: the record form's CurrentPictureFile.
  void SetPictureSource(std::function<QString()> currentPictureFile) { pictureFile_ = std::move(currentPictureFile); }

  // Sizes, lays out and places the window for the size code (13 full, 14 half, 15 quarter), loads
  // the picture fitted into its area and shows the window; false, after "Error Loading Picture",
  // when the picture's file cannot be read.
  bool OpenPictureViewer(int sizeCode);
  // Copies the picture's file where the person chooses; the focus returns to "Close".
  void ExportPicture();
  // Prints the picture whole on one page.
  void PrintPicture();

  int SizeCode() const { return sizeCode_; }
  // What the picture area shows.
  const imaging::PictureTarget& Shown() const { return target_; }

  QLabel iPicture;
  QPushButton btnClose{"Close"};
  QPushButton btnQuarter{"Quarter"};
  QPushButton btnHalf{"Half"};
  QPushButton btnFull{"Full"};
  QPushButton btnPrint{"Print"};
  QPushButton btnExport{"Export"};
  QPushButton btnEditImage{"Edit"};

 private:
  void SizeWindow(int sizeCode);
  // Puts the picture area in place, its old picture stretched over white until the new one comes.
  void SetPictureSize();
  void ShowTarget();

  QWidget& mainWindow_;
  TfrmMyMessage& message_;
  std::function<QString()> pictureFile_;
  imaging::PictureTarget target_;
  int sizeCode_ = 15;
};

}  // namespace records
