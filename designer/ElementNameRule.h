// The rules an element's name follows in the setup dialog. The name becomes a column of the
// Inventory table, a list table and a label, so:
//   1. it holds only letters A to Z and a to z, digits, blank, "-" and "_";
//   2. it is not empty once leading and trailing blanks are removed;
//   3. no other element bears it, letter case ignored; and since a column's name is the element's
//      name with its blanks removed, "Serial No" and "SerialNo" count as the same name. The
//      buttons take part, so "Save" and "Cancel" are never an element's name. The element being
//      set up (and a picture's own menu, which shares the picture's name) is not compared, so a
//      person may keep a name or change only its letter case.
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace designer {

struct ElementNameRule {
  struct Candidate {
    QString name;
    bool compared;  // false for the element being set up and what goes with it
  };

  // The message for the first refused character (rule 1), or nothing.
  static std::optional<QString> CharacterProblem(const QString& name);
  // The message for an empty name (rule 2), or nothing.
  static std::optional<QString> EmptyProblem(const QString& trimmedName);
  // The first compared candidate whose name makes the same column as name (rule 3).
  static std::optional<QString> DuplicateOf(const std::vector<Candidate>& candidates, const QString& name);
  static QString DuplicateMessage(const QString& existingName);
};

}  // namespace designer
