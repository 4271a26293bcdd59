/*
 * Runs the modal dialog that edits an element's name, field length and tab order. Open stores the
 * element, fills and places the dialog and waits in exec. Save checks the name, then the numbers,
 * and only when both pass calls Apply, which writes to the element; a failed check keeps the
 * dialog open with nothing written. SetupFields decides by the element's kind what can be edited,
 * and both Fill and Apply go by it. Cancelling goes through the overridden reject, which arms a
 * combo box again.
 */
#include "designer/ComponentSetup.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "designer/ElementNameRule.h"
#include "designer/EnterMovesFocus.h"
#include "designer/Inventory.h"
#include "designer/InventoryComboBox.h"
#include "designer/InventoryLabel.h"
#include "designer/InventoryMenu.h"
#include "designer/InventoryPicture.h"
#include "designer/InventoryPictureP.h"
#include "designer/InventoryTextField.h"
#include "designer/NameFieldCheck.h"
#include "designer/NumericEntryField.h"
#include "designer/PrimaryScreen.h"
#include "designer/SetupFields.h"
#include "inventory/ElementKind.h"
#include "platform/MessageService.h"

namespace designer {

namespace {

constexpr int kMaxNameLength = 30;
constexpr int kMinLength = 1;
// The same limit is written out in the text of Label1_, so the two have to change together.
constexpr int kMaxLength = 80;
constexpr int kMaxTabOrder = 99;

// The value of high has to fit two digits, as 80 and 99 do. The parent given owns the field, as Qt
// has it, so no caller deletes it.
NumericEntryField* TwoDigitField(QWidget* parent, const char* name, int low, int high) {
  auto* field = new NumericEntryField(parent);
  field->setObjectName(name);
  field->SetDataType(NumericEntryField::DataType::Int32);
  field->SetPictureMask(QStringLiteral("##"));
  field->SetRange(QString::number(low), QString::number(high));
  field->setFixedWidth(36);
  return field;
}

// The picture menu that goes with an element, if it is a design picture.
TInventoryMenu* MenuOf(InventoryElement& element) {
  auto* picture = dynamic_cast<TInventoryPicture*>(&element);
  return picture != nullptr ? picture->PictureMenu() : nullptr;
}

}  // namespace

TfrmCSetup::TfrmCSetup(TfrmInventory& form) : QDialog(nullptr), form_(form) {
  setObjectName("frmCSetup");
  setWindowTitle("Setup Information");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  QFont small = font();
  small.setPointSize(8);
  setFont(small);

  lblName_ = new QLabel("Name:", this);
  sfName_ = new QLineEdit(this);
  sfName_->setObjectName("sfName");
  sfName_->setMaxLength(kMaxNameLength);
  sfName_->setMinimumWidth(200);
  lblLength_ = new QLabel("Field Length", this);
  nfLength_ = TwoDigitField(this, "nfLength", kMinLength, kMaxLength);
  Label1_ = new QLabel("( Max width is 80)", this);
  lblTabOrder_ = new QLabel("Tab Order", this);
  nfTabOrder_ = TwoDigitField(this, "nfTabOrder", 0, kMaxTabOrder);
  btnCancel_ = new QPushButton("Cancel", this);
  btnCancel_->setObjectName("btnCancel");
  btnSave_ = new QPushButton("Save", this);
  btnSave_->setObjectName("btnSave");
  for (QPushButton* button : {btnCancel_, btnSave_}) {
    // Enter moves on between the controls; it never presses a button.
    button->setAutoDefault(false);
    button->setDefault(false);
  }

  auto* grid = new QGridLayout;
  grid->addWidget(lblName_, 0, 0);
  grid->addWidget(sfName_, 0, 1, 1, 2);
  grid->addWidget(lblLength_, 1, 0);
  grid->addWidget(nfLength_, 1, 1);
  grid->addWidget(Label1_, 1, 2);
  grid->addWidget(lblTabOrder_, 2, 0);
  grid->addWidget(nfTabOrder_, 2, 1);
  grid->setColumnStretch(2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnCancel_);
  buttons->addWidget(btnSave_);
  auto* column = new QVBoxLayout(this);
  column->addLayout(grid);
  column->addSpacing(6);
  column->addLayout(buttons);
  column->setSizeConstraint(QLayout::SetFixedSize);

  setTabOrder(sfName_, nfLength_);
  setTabOrder(nfLength_, nfTabOrder_);
  setTabOrder(nfTabOrder_, btnCancel_);
  setTabOrder(btnCancel_, btnSave_);
  new EnterMovesFocus(*this);
  nameCheck_ = new NameFieldCheck(*this, *sfName_, *btnCancel_, &ElementNameRule::CharacterProblem);

  // Qt sends textEdited for the user's edits and not for setText, so Fill does not set the flag.
  connect(sfName_, &QLineEdit::textEdited, this, [this] { nameEdited_ = true; });
  connect(btnSave_, &QPushButton::clicked, this, &TfrmCSetup::Save);
  connect(btnCancel_, &QPushButton::clicked, this, &TfrmCSetup::reject);
}

bool TfrmCSetup::Open(InventoryElement& element, QPoint screenPoint) {
  element_ = &element;
  elementWidget_ = &element.Widget();
  nameEdited_ = false;
  nameCheck_->Reset();
  Fill(element);
  adjustSize();
  // Comes after Fill and adjustSize because KeepOnScreen works with the dialog's size.
  move(SetupFields::KeepOnScreen(screenPoint, frameGeometry().size(), PrimaryScreenSize()));
  if (sfName_->isEnabled())
    sfName_->setFocus();
  else
    nfTabOrder_->setFocus();
  return exec() == QDialog::Accepted;
}

void TfrmCSetup::Fill(InventoryElement& element) {
  // Each enabled state is set both ways, since an earlier opening for another kind may have left
  // it different.
  const SetupFields fields = SetupFields::For(element.Kind());
  lblName_->setEnabled(fields.nameEnabled);
  sfName_->setEnabled(fields.nameEnabled);
  lblLength_->setEnabled(fields.lengthEnabled);
  nfLength_->setEnabled(fields.lengthEnabled);
  lblTabOrder_->setEnabled(fields.tabOrderEnabled);
  nfTabOrder_->setEnabled(fields.tabOrderEnabled);
  // A button shows its caption; the other kinds their name.
  if (fields.nameEnabled || fields.tabOrderEnabled) sfName_->setText(element.ElementName());
  if (fields.showsLength) nfLength_->SetValue(element.FieldLength());
  if (fields.tabOrderEnabled) nfTabOrder_->SetValue(element.TabOrder());
}

bool TfrmCSetup::FindDuplicateName(const QString& name) {
  InventoryElement* self = Element();
  const TInventoryMenu* ownMenu = self != nullptr ? MenuOf(*self) : nullptr;
  std::vector<ElementNameRule::Candidate> candidates;
  for (const auto& owned : form_.ElementList()) {
    const InventoryElement& element = *owned;
    // Labels and TInventoryPictureP elements do not count as holders of a name, so theirs may be
    // repeated.
    if (element.Kind() == inventory::ekLabel || dynamic_cast<const TInventoryPictureP*>(&element) != nullptr) continue;
    // The element being edited and its own picture menu stay in the list, marked as not compared.
    // Apply gives the menu the picture's name, so a picture would otherwise clash with its own
    // menu.
    const bool compared = &element != self && &element != ownMenu;
    candidates.push_back({element.ElementName(), compared});
  }
  const std::optional<QString> existing = ElementNameRule::DuplicateOf(candidates, name);
  if (!existing) return false;
  platform::Messages().ShowMessage(ElementNameRule::DuplicateMessage(*existing));
  return true;
}

bool TfrmCSetup::NameAccepted(const QString& name) {
  if (nameCheck_->RefusedOnSave()) return false;
  if (const std::optional<QString> empty = ElementNameRule::EmptyProblem(name)) {
    platform::Messages().ShowMessage(*empty);
    sfName_->setFocus();
    return false;
  }
  // Done before the duplicate check, so a combo box is armed even when the name is then refused.
  RearmDropDown();
  if (FindDuplicateName(name)) {
    btnCancel_->setFocus();
    return false;
  }
  return true;
}

bool TfrmCSetup::NumbersAccepted() {
  struct Check {
    NumericEntryField* field;
    int low;
    int high;
    const char* what;
  } checks[] = {{nfLength_, kMinLength, kMaxLength, "The Field Length"},
                {nfTabOrder_, 0, kMaxTabOrder, "The Tab Order"}};
  for (const Check& check : checks) {
    // A disabled field is passed over, whatever it holds, since the user could not correct it.
    if (!check.field->isEnabled()) continue;
    const std::optional<qint32> value = check.field->AsInteger();
    // A field without a value fails too. A length of 81 has two digits but fails here, and 0
    // passes as a tab order but not as a length.
    if (value && *value >= check.low && *value <= check.high) continue;
    platform::Messages().ShowMessage(QStringLiteral("%1 must be a number from %2 to %3.")
                                         .arg(QString::fromLatin1(check.what))
                                         .arg(check.low)
                                         .arg(check.high));
    check.field->setFocus();
    return false;
  }
  return true;
}

void TfrmCSetup::Save() {
  InventoryElement* element = Element();
  if (element == nullptr) {
    // Goes straight to the base class: with no element there is no combo box to arm.
    QDialog::reject();
    return;
  }
  const QString name = sfName_->text().trimmed();
  // An untouched name is not checked again, so a new tab order can be saved without the name being
  // looked at.
  if (nameEdited_ && !NameAccepted(name)) return;
  if (!NumbersAccepted()) return;
  // Fields that are enabled have a value by now; a disabled one without a value keeps what the
  // element has.
  Apply(*element, name, nfLength_->AsInteger().value_or(element->FieldLength()),
        nfTabOrder_->AsInteger().value_or(element->TabOrder()));
  accept();
}

void TfrmCSetup::Apply(InventoryElement& element, const QString& name, int length, int tabOrder) {
  const int kind = element.Kind();
  // Kinds without a tab order are left as they are, name included, though Save still closes the
  // dialog as accepted.
  if (!SetupFields::For(kind).tabOrderEnabled) return;
  element.SetElementName(name);
  // A picture's menu goes by the picture's name, so the two never stand apart as names.
  if (TInventoryMenu* menu = MenuOf(element)) menu->SetElementName(name);
  element.SetElementTabOrder(tabOrder);
  if (auto* text = dynamic_cast<TInventoryTextField*>(&element)) text->SetFieldLength(length);
  if (auto* dropDown = dynamic_cast<TInventoryComboBox*>(&element)) {
    dropDown->SetFieldLength(length);
    dropDown->ArmPressInterception();
  }
  // The label attached to an element follows its tab order, except for a button.
  if (kind != inventory::ekButton && element.AttachedLabel() != nullptr)
    element.AttachedLabel()->SetOwnerTabOrder(tabOrder);
}

void TfrmCSetup::RearmDropDown() {
  if (auto* dropDown = dynamic_cast<TInventoryComboBox*>(Element())) dropDown->ArmPressInterception();
}

// Qt calls this for Escape and the title bar's close button too, so those ways out arm the combo
// box as Cancel does.
void TfrmCSetup::reject() {
  RearmDropDown();
  QDialog::reject();
}

}  // namespace designer
