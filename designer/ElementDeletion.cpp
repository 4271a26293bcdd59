/*
 * Judges from the kind code alone whether an element may be deleted and words the confirmation
 * question; it deletes nothing and shows no dialog itself.
 */
#include "designer/ElementDeletion.h"

#include "inventory/ElementKind.h"

namespace designer {

std::optional<QString> ElementDeletion::Refusal(std::optional<int> selectedKind) {
  if (!selectedKind) return QStringLiteral("No Element selected to delete.");
  switch (*selectedKind) {
    case inventory::ekLabel:
      return QStringLiteral("An Attached Label cannot be deleted.");
    case inventory::ekButton:
    case inventory::ekSaveButton:
    case inventory::ekCancelButton:
      return QStringLiteral("Buttons cannot be deleted.");
    case inventory::ekPictureMenu:
      return QStringLiteral("An Attached Menu cannot be deleted.");
    default:
      // An empty result means no objection, so a kind not listed above, even an unknown code,
      // counts as deletable.
      return std::nullopt;
  }
}

QString ElementDeletion::Question(const QString& elementName) {
  return QStringLiteral("You have requested to delete ") + elementName + QStringLiteral(".\nAre You Sure?");
}

}  // namespace designer
