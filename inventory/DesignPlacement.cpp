/*
 * Turns a kind code and a point into items of a design: name, size and starting list follow from
 * the kind, and a label, the element below it and, for a picture, a menu are added. SizeFor feeds
 * both ResultingWidth and PlaceElement, so a change to its numbers also moves the widths. No state
 * is kept here; the DesignModel passed in holds it, and items refer to one another by the indices
 * Add returned. PlaceButtons does nothing until the design has both a Save and a Cancel button.
 */
#include "inventory/DesignPlacement.h"

#include "inventory/ElementKind.h"

namespace inventory {

namespace {

constexpr int kYearsInList = 20;

}  // namespace

bool DesignPlacement::PlacesElement(int kind) {
  switch (kind) {
    case ekText:
    case ekMoney:
    case ekQuantity:
    case ekDate:
    case ekTime:
    case ekMemo:
    case ekPicture:
      return true;
    default:
      // ekDropDown (14) is refused here: it is the result of placing kinds 15 to 18, not a kind
      // that can be armed.
      return IsDropDownPlacingKind(kind);
  }
}

int DesignPlacement::KindMade(int kind) { return IsDropDownPlacingKind(kind) ? ekDropDown : kind; }

std::string DesignPlacement::NamePrefix(int kind) {
  switch (kind) {
    case ekText:
      return "Text Field ";
    case ekMoney:
      return "Money Field ";
    case ekQuantity:
      return "Quantity Field ";
    case ekDate:
      return "Date Field ";
    case ekTime:
      return "Time Field ";
    case ekMemo:
      return "Memo ";
    case ekPicture:
      return "Picture ";
    case ekDropDownDays:
      return "Days List ";
    case ekDropDownMonths:
      return "Months List ";
    case ekDropDownYears:
      return "Years List ";
    default:
      return "Drop Down List ";
  }
}

PlacingSize DesignPlacement::SizeFor(int kind) {
  switch (kind) {
    case ekText:
      return {130, 24, 30};
    case ekMoney:
      return {75, 24, 9};
    case ekQuantity:
      return {60, 24, 6};
    case ekDate:
      return {130, 24, 0};
    case ekTime:
      return {130, 24, 0};
    case ekMemo:
      return {210, 89, 0};
    case ekPicture:
      return {kPictureWidth, kPictureHeight, 0};
    default:
      return {145, 24, 30};  // the drop-downs
  }
}

int DesignPlacement::ResultingWidth(int kind) {
  const PlacingSize size = SizeFor(kind);
  switch (kind) {
    case ekDate:
    case ekTime:
    case ekMemo:
    case ekPicture:
      return size.width;
    default:
      // Integer arithmetic that drops the fraction: length 9 gives 765 / 10 = 76, and 30 gives
      // 255. The kinds with length 0 must stay listed above, or their width would be 0.
      return size.fieldLength * 85 / 10;
  }
}

std::vector<std::string> DesignPlacement::StartingList(int kind, int thisYear) {
  switch (kind) {
    case ekDropDownDays:
      return {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    case ekDropDownMonths:
      return {"Jan", "Feb", "Mar", "April", "May", "June", "July", "Aug", "Sept", "Oct", "Nov", "Dec"};
    case ekDropDownYears: {
      std::vector<std::string> years;
      // Newest year first: thisYear 2000 gives 2000 down to 1981.
      for (int year = thisYear; year > thisYear - kYearsInList; --year) years.push_back(std::to_string(year));
      return years;
    }
    default:
      return {};
  }
}

std::string DesignPlacement::StartingText(int kind) {
  switch (kind) {
    case ekDropDownDays:
      return "Days List";
    case ekDropDownMonths:
      return "Months List";
    case ekDropDownYears:
      return "Years List";
    default:
      return "Empty List";
  }
}

void DesignPlacement::StartBlankDesign(DesignModel& design) {
  auto button = [&](const char* name) {
    return design.Add(
        {.kind = ekButton, .name = name, .xLoc = 1, .yLoc = 1, .width = kButtonWidth, .height = kButtonHeight});
  };
  const int save = button("Save");
  const int cancel = button("Cancel");
  design.SetButtons(save, cancel);
}

void DesignPlacement::NameElement(DesignModel& design, int element, const std::string& name) {
  DesignItem& item = design.Item(element);
  item.name = name;
  // A negative index means the item has no label, or no menu.
  if (item.label >= 0) design.Item(item.label).name = name;
  if (item.menu >= 0) design.Item(item.menu).name = name;
}

int DesignPlacement::PlaceElement(DesignModel& design, int kind, int x, int y, int thisYear) {
  // Counted before anything is added, so label, element and menu share one name; with two items in
  // the design, a text element becomes "Text Field 3".
  const std::string name = NamePrefix(kind) + std::to_string(design.Count() + 1);
  const int label =
      design.Add({.kind = ekLabel, .name = name, .xLoc = x, .yLoc = y, .width = kLabelWidth, .height = kLabelHeight});
  const PlacingSize size = SizeFor(kind);
  DesignItem item{.kind = kind,
                  .name = name,
                  .length = size.fieldLength,
                  .xLoc = x,
                  .yLoc = y + kLabelGap,
                  .width = ResultingWidth(kind),
                  .height = size.height};
  item.label = label;
  // The list below is still chosen by the kind parameter; item.kind is now ekDropDown, for which
  // StartingList returns nothing.
  item.kind = KindMade(kind);
  if (IsDropDownPlacingKind(kind)) {
    item.listItems = StartingList(kind, thisYear);
  }
  const int element = design.Add(std::move(item));
  design.Item(label).ownerTabOrder = design.Position(element);
  if (kind == ekPicture) {
    // The right side of an assignment is evaluated first, so Item(element) is looked up only after
    // Add has changed the design. With y = 100 the picture covers 124 to 240 and its menu starts
    // at 246.
    design.Item(element).menu = design.Add({.kind = ekPictureMenu,
                                            .name = name,
                                            .xLoc = x,
                                            .yLoc = y + kLabelGap + kMenuOffset,
                                            .width = kMenuWidth,
                                            .height = kMenuHeight});
    design.Item(label).ownerTabOrder = design.TabOrder(element);
  }
  return element;
}

void DesignPlacement::PlaceButtons(DesignModel& design, int formWidth, int formHeight) {
  if (design.SaveButton() < 0 || design.CancelButton() < 0) return;
  DesignItem& save = design.Item(design.SaveButton());
  DesignItem& cancel = design.Item(design.CancelButton());
  // In an 800 by 600 form with 65 by 25 buttons, Save lands at (725, 542) and Cancel at (650,
  // 542). Save's position must be set first, as Cancel's is measured from it.
  save.xLoc = formWidth - 10 - save.width;
  save.yLoc = formHeight - 8 - 2 * save.height;
  cancel.xLoc = save.xLoc - 10 - cancel.width;
  cancel.yLoc = formHeight - 8 - 2 * cancel.height;
}

}  // namespace inventory
