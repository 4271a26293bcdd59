/*
 * Holds the Find dialog's rules as plain functions that keep no state: each result follows from
 * the arguments alone. The form mode selects the caption, the buttons and the kind of list.
 * Rectangles go in and positions come out, so the caller does the moving. The field search turns
 * columns and two texts into one SQL statement, or into nothing when no column fits.
 */
#include "find/FindRules.h"

#include "engine/sql/SqlText.h"
#include "inventory/FieldName.h"
#include "inventory/FormMode.h"
#include "platform/Win1252.h"

namespace find {

QString FindCaption(int mode) {
  switch (mode) {
    case inventory::mdEdit:
      return "Find Records for Edit";
    case inventory::mdView:
      return "Find Records for VIEW";
    case inventory::mdDelete:
      return "Find Records for Delete";
    case inventory::mdReport:
      return "Find Records for Reports";
    default:
      return "Find Records";
  }
}

FindButtonStates FindButtonsFor(int mode) {
  if (mode == inventory::mdReport) return {false, false, false, false, true};
  return {};
}

FoundList FoundListFor(int mode, bool hasPicture) {
  return mode == inventory::mdReport || !hasPicture ? FoundList::kGrid : FoundList::kWhichList;
}

// Uses left plus width because QRect::right() is one less than that sum: on a screen 1920 wide
// starting at 0, the dialog's left edge is 1920 - 580 = 1340.
QRect FindPlacement(int mainWindowTop, const QRect& screen) {
  return {screen.left() + screen.width() - kFindWidth, mainWindowTop, kFindWidth, kFindHeight};
}

FindAndForm PlaceFindBesideForm(const QRect& findOuter, const QRect& formOuter, const QRect& screen) {
  if (!findOuter.intersects(formOuter)) return {findOuter.topLeft(), formOuter.top()};
  // QRect::bottom() is the last row inside, so + 1 gives the first free one. A form ending at row
  // 499 puts a dialog 190 high at 500; with a screen bottom of 767 it fits, as 690 <= 768.
  if (formOuter.bottom() + 1 + findOuter.height() <= screen.bottom() + 1)
    return {QPoint(findOuter.left(), formOuter.bottom() + 1), formOuter.top()};
  return {findOuter.topLeft(), findOuter.bottom() + 1};
}

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return platform::AnsiUpper(a) == platform::AnsiUpper(b);
}

}  // namespace

std::optional<std::string> FieldSearchStatement(const std::vector<FoundColumn>& columns, std::string_view where,
                                                std::string_view value) {
  std::string selected = "ID";
  std::optional<std::string> searched;
  for (const FoundColumn& column : columns) {
    // A name that cannot be quoted drops out of the statement altogether, so it can be neither
    // shown nor searched.
    const std::optional<std::string> quoted = ff::sql::SqlQuotedName(inventory::StoredFieldNameOf(column.elementName));
    if (!quoted) continue;
    selected += ", " + *quoted;
    // The first searchable column that matches wins; later ones are still selected.
    if (column.searchable && !searched &&
        SameIgnoringCase(inventory::FieldNameOf(column.elementName), inventory::FieldNameOf(where)))
      searched = *quoted;
  }
  if (!searched) return std::nullopt;
  // Both sides are put in capitals, so "oak" becomes the pattern %OAK% and finds the text anywhere
  // in the column.
  return "SELECT " + selected + " FROM Inventory WHERE UPPER(" + *searched + ") LIKE " +
         ff::sql::SqlStringLiteral("%" + platform::AnsiUpper(value) + "%");
}

}  // namespace find
