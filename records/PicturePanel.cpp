/*
 * Builds the three pages of picture buttons and mirrors a PicturePanelState onto them. The
 * constructor fills the pages through AddPage and leaves the panel hidden; afterwards Apply copies
 * the flags to tabs and buttons. The state has no flags for the Misc page, so Apply leaves Print
 * and Export as they are.
 */
#include "records/PicturePanel.h"

#include <QHBoxLayout>

namespace records {

PicturePanel::PicturePanel(QWidget& form) : QTabWidget(&form) {
  setObjectName("nbImageMenu");
  AddPage(picturePage_, "Picture", {&btnAddImage, &btnDeleteImage, &btnViewImage});
  AddPage(navigatePage_, "Navigate", {&btnFirstImage, &btnLastImage, &btnPrevImage, &btnNextImage});
  AddPage(miscPage_, "Misc", {&btnPrint, &btnExport});
  btnAddImage.setObjectName("btnAddImage");
  btnDeleteImage.setObjectName("btnDeleteImage");
  btnViewImage.setObjectName("btnViewImage");
  btnFirstImage.setObjectName("btnFirstImage");
  btnLastImage.setObjectName("btnLastImage");
  btnPrevImage.setObjectName("btnPrevImage");
  btnNextImage.setObjectName("btnNextImage");
  btnPrint.setObjectName("btnPrint");
  btnExport.setObjectName("btnExport");
  resize(kWidth, kHeight);
  hide();
}

void PicturePanel::AddPage(QWidget& page, const QString& caption, std::initializer_list<QPushButton*> buttons) {
  auto* row = new QHBoxLayout(&page);  // owned by the page
  row->setContentsMargins(3, 2, 3, 2);
  row->setSpacing(3);
  for (QPushButton* button : buttons) {
    button->setAutoDefault(false);
    // A mouse click then leaves the focus where it was, for example in a field being filled in.
    button->setFocusPolicy(Qt::TabFocus);
    row->addWidget(button);
  }
  addTab(&page, caption);
}

void PicturePanel::Apply(const PicturePanelState& state) {
  state_ = state;
  // Disabling a tab disables its page too, so a button on it cannot be pressed even when its own
  // flag is true.
  setTabEnabled(indexOf(&picturePage_), state.picturePage);
  setTabEnabled(indexOf(&navigatePage_), state.navigatePage);
  btnAddImage.setEnabled(state.add);
  btnDeleteImage.setEnabled(state.del);
  btnViewImage.setEnabled(state.view);
  btnFirstImage.setEnabled(state.first);
  btnLastImage.setEnabled(state.last);
  btnPrevImage.setEnabled(state.prev);
  btnNextImage.setEnabled(state.next);
  if (state.shown == PicturePanelState::Page::kPicture) setCurrentWidget(&picturePage_);
  // Otherwise a copy of State() applied again would pull the page forward a second time.
  state_.shown.reset();
}

}  // namespace records
