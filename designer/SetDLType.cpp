/*
 * Builds a fixed-size dialog of radio buttons whose group ids are the element kinds themselves, so
 * the checked id needs no translation. OK hands that kind to the callback and then accepts, while
 * Cancel rejects without calling it. The first button is checked in the constructor and not on
 * opening, which is what carries a choice over to the next opening.
 */
#include "designer/SetDLType.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "inventory/ElementKind.h"

namespace designer {

TfrmSetDLType::TfrmSetDLType(std::function<void(int)> arm) : QDialog(nullptr), arm_(std::move(arm)) {
  setObjectName("frmSetDLType");
  setWindowTitle("Drop Down List Type");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  QFont small = font();
  small.setPointSize(8);
  setFont(small);

  rgDLType_ = new QGroupBox("Drop Down List Type", this);
  rgDLType_->setObjectName("rgDLType");
  group_ = new QButtonGroup(this);
  auto* list = new QVBoxLayout(rgDLType_);
  const char* const captions[] = {"Empty", "Days", "Months", "Years"};
  for (int i = 0; i < 4; ++i) {
    items_[i] = new QRadioButton(captions[i], rgDLType_);
    // The ids count up from ekDropDownEmpty, so the captions must stay in the order of the kinds:
    // index 2, Months, gets 17.
    group_->addButton(items_[i], inventory::ekDropDownEmpty + i);
    list->addWidget(items_[i]);
  }
  items_[0]->setChecked(true);

  btnOK_ = new QPushButton("OK", this);
  btnOK_->setObjectName("btnOK");
  btnCancel_ = new QPushButton("Cancel", this);
  btnCancel_->setObjectName("btnCancel");
  btnOK_->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnOK_);
  buttons->addWidget(btnCancel_);
  auto* column = new QVBoxLayout(this);
  column->addWidget(rgDLType_);
  column->addLayout(buttons);
  column->setSizeConstraint(QLayout::SetFixedSize);

  connect(btnOK_, &QPushButton::clicked, this, &TfrmSetDLType::Ok);
  // Escape rejects a dialog too.
  connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmSetDLType::Open(QPoint topLeft) {
  move(topLeft);
  exec();
}

int TfrmSetDLType::ChosenKind() const {
  const int checked = group_->checkedId();
  // checkedId() is -1 when no button is checked, which falls back to the empty list.
  return checked >= inventory::ekDropDownEmpty ? checked : inventory::ekDropDownEmpty;
}

void TfrmSetDLType::Ok() {
  // The callback runs before the dialog closes.
  if (arm_) arm_(ChosenKind());
  accept();
}

}  // namespace designer
