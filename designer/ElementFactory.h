// The one place an inventory form's element controls are made from a kind and its values: by
// design mode when a person places an element, and by the definition loader from each row.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

namespace designer {

class InventoryElement;
class TfrmInventory;
class TInventoryPicture;
class TInventoryPictureP;

class ElementFactory {
 public:
  explicit ElementFactory(TfrmInventory& form) : form_(form) {}

  // A data element (text, money, quantity, date, time, memo, drop-down) at the given place with
  // its field length; a drop-down sets the form's has-drop-down flag. Nothing for other kinds.
  InventoryElement* CreateField(int kind, int mode, QRect place, int length, const QString& name);
  // A design picture at its fixed size with its menu below it; sets the form's has-picture flag.
  TInventoryPicture& CreateDesignPicture(int mode, QPoint at, const QString& name);
  // The record modes' picture display at its fixed size, cleared; sets the has-picture flag.
  TInventoryPictureP& CreateRecordPicture(int mode, QPoint at, const QString& name);

 private:
  TfrmInventory& form_;
};

}  // namespace designer
