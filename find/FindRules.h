// The Find dialog's decisions, kept apart from the window so they can be checked on their own:
// its caption and button states for a form mode, where it goes on the screen, and the statement
// of a field search.
#pragma once

#include <QRect>
#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace find {

QString FindCaption(int mode);

struct FindButtonStates {
  bool first = true;
  bool last = true;
  bool prev = false;
  bool next = false;
  bool allVisible = false;
};
// Report mode offers only "All"; every other mode steps through the records from the start.
FindButtonStates FindButtonsFor(int mode);

// Where several found records go: the grid in Report mode or when the inventory has no picture,
// otherwise the question of which list to show.
enum class FoundList { kGrid, kWhichList };
FoundList FoundListFor(int mode, bool hasPicture);

// 580 x 154 (with the count line under the search text), top at the main window's top, right
// edge at the screen's right edge.
inline constexpr int kFindWidth = 580;
inline constexpr int kFindHeight = 154;
QRect FindPlacement(int mainWindowTop, const QRect& screen);

// The Find dialog and the record form, outer frames included, stand so that neither covers the
// other's buttons: the dialog keeps its place when the form leaves it free, else goes just below
// a form short enough to leave room for it, else the form moves down below the dialog.
struct FindAndForm {
  QPoint find;
  int formTop = 0;
  bool operator==(const FindAndForm&) const = default;
};
FindAndForm PlaceFindBesideForm(const QRect& findOuter, const QRect& formOuter, const QRect& screen);

// One column of the found set, by its element's name as entered; only text and drop-down
// columns can be searched.
struct FoundColumn {
  std::string elementName;
  bool searchable = false;
};

// The field search: ID and every listed column, the rows whose Where column contains Value
// without regard to case. Where must name a searchable column (blanks and case aside), otherwise
// there is nothing to run. Value (Windows-1252) enters only as a string literal, so it is always
// compared as text; its % and _ keep their pattern meaning.
std::optional<std::string> FieldSearchStatement(const std::vector<FoundColumn>& columns, std::string_view where,
                                                std::string_view value);

}  // namespace find
