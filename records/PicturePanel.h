// nbImageMenu: the record form's picture panel, three pages of buttons under the picture
// display. It shows a PicturePanelState; what the buttons do is FormPictures'.
#pragma once

#include <QPushButton>
#include <QTabWidget>

#include "records/PicturePanelState.h"

namespace records {

class PicturePanel : public QTabWidget {
 public:
  static constexpr int kWidth = 210;
  static constexpr int kHeight = 57;

  explicit PicturePanel(QWidget& form);

  // The page brought to the front is brought once; the state kept has none.
  void Apply(const PicturePanelState& state);
  const PicturePanelState& State() const { return state_; }

 private:
  void AddPage(QWidget& page, const QString& caption, std::initializer_list<QPushButton*> buttons);

  // Declared before the buttons on them: the buttons are destroyed first, never by their page.
  QWidget picturePage_;
  QWidget navigatePage_;
  QWidget miscPage_;
  PicturePanelState state_;

 public:
  // page "Picture"
  QPushButton btnAddImage{"Add"};
  QPushButton btnDeleteImage{"Delete"};
  QPushButton btnViewImage{"View"};
  // page "Navigate"
  QPushButton btnFirstImage{"First"};
  QPushButton btnLastImage{"Last"};
  QPushButton btnPrevImage{"Prev"};
  QPushButton btnNextImage{"Next"};
  // page "Misc"
  QPushButton btnPrint{"Print"};
  QPushButton btnExport{"Export"};
};

}  // namespace records
