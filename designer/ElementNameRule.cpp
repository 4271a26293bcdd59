/*
 * Checks a proposed element name one rule at a time, each check returning a message, or a clashing
 * name, when the rule is broken and nothing when it holds.
 */
#include "designer/ElementNameRule.h"

#include "inventory/NameRule.h"

namespace designer {

namespace {

// The column a name makes, compared without regard to letter case.
QString ColumnKey(const QString& name) {
  // "Unit Cost" and "unitcost" both become "UNITCOST" and clash; only blanks are dropped, so
  // "Unit-Cost" stays distinct.
  QString key = name;
  key.remove(QLatin1Char(' '));
  return key.toUpper();
}

}  // namespace

std::optional<QString> ElementNameRule::CharacterProblem(const QString& name) {
  // Working on whole code points keeps a character that takes two QChars in one piece, so the
  // message can quote it.
  const std::optional<char32_t> refused = inventory::FirstRefusedCharacter(name.toStdU32String());
  if (!refused) return std::nullopt;
  const char32_t c = *refused;
  return QStringLiteral("This is not a valid field name.\nThe character \"") + QString::fromUcs4(&c, 1) +
         QStringLiteral("\" is not allowed.");
}

std::optional<QString> ElementNameRule::EmptyProblem(const QString& trimmedName) {
  // Expects a name already trimmed: a string of blanks alone would pass here.
  if (!trimmedName.isEmpty()) return std::nullopt;
  return QStringLiteral("Every field needs a name.\nPlease type a name for this field.");
}

std::optional<QString> ElementNameRule::DuplicateOf(const std::vector<Candidate>& candidates, const QString& name) {
  const QString key = ColumnKey(name);
  for (const Candidate& candidate : candidates)
    if (candidate.compared && ColumnKey(candidate.name) == key) return candidate.name;
  return std::nullopt;
}

QString ElementNameRule::DuplicateMessage(const QString& existingName) {
  return QStringLiteral("A field named \"") + existingName +
         QStringLiteral("\" alread exists.\nDuplicate field names are not allowed.");
}

}  // namespace designer
