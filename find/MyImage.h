// TMyImage: one tile of the found-pictures window. It shows a record's first picture and carries
// that record's ID, so a double-click can say which record it stands for (0: no record).
#pragma once

#include <QLabel>
#include <cstdint>

#include "imaging/RgbImage.h"

namespace find {

class TMyImage : public QLabel {
  Q_OBJECT

 public:
  TMyImage(QWidget* parent, const QRect& place);

  int32_t RecordID() const { return recordID_; }
  void SetRecordID(int32_t id) { recordID_ = id; }
  // White all over and standing for no record.
  void FillWhite();
  void ShowPicture(const imaging::RgbImage& picture);

 signals:
  void DoubleClicked(int32_t recordID);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  int32_t recordID_ = 0;
};

}  // namespace find
