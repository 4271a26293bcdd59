// Which selected elements the design's "Delete" refuses, and the question it asks for the others.
// Labels, picture menus and buttons belong to something else and go only with it.
#pragma once

#include <QString>
#include <optional>

namespace designer {

struct ElementDeletion {
  static constexpr const char* kQuestionTitle = "Are You Sure?";

  // The message refusing the deletion of an element of that kind (nothing selected: no kind), or
  // nothing when it may be deleted once the user agrees.
  static std::optional<QString> Refusal(std::optional<int> selectedKind);
  static QString Question(const QString& elementName);
};

}  // namespace designer
