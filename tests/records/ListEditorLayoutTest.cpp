// The list editor's geometry from the longest entry its list keeps.
#include <gtest/gtest.h>

#include "records/ListEditorLayout.h"

namespace records {
namespace {

TEST(ListEditorLayout, TheListIs177WideUpToTwentyCharactersAndEightPerCharacterBeyond) {
  const std::pair<int, int> cases[] = {{1, 177}, {15, 177}, {20, 177}, {21, 168}, {23, 184}, {30, 240}};
  for (const auto& [length, width] : cases) EXPECT_EQ(ListEditorLayout::ListWidthFor(length), width) << length;
}

TEST(ListEditorLayout, EntryOkSaveAndCancelFollowTheListWidth) {
  for (int length : {10, 30}) {
    SCOPED_TRACE(length);
    const ListEditorGeometry g = ListEditorLayout::For(length);
    const int w = ListEditorLayout::ListWidthFor(length);
    EXPECT_EQ(g.list.width(), w);
    EXPECT_EQ(g.entry.width(), w);
    EXPECT_EQ(g.entry.x(), g.list.x() + w + 10);
    // OK centred under the entry (within a pixel of rounding).
    EXPECT_LE(std::abs(g.ok.center().x() - g.entry.center().x()), 1);
    EXPECT_GT(g.ok.y(), g.entry.bottom());
    EXPECT_EQ(g.window.width(), g.entry.x() + w + 10);
    EXPECT_EQ(g.save.x() + g.save.width(), g.window.width() - 10);
    EXPECT_EQ(g.cancel.x() + g.cancel.width(), g.save.x() - 10);
    EXPECT_EQ(g.cancel.y(), g.save.y());
    // Nothing overlaps, and everything lies inside the window.
    const QRect all[] = {g.list, g.entry, g.ok, g.add, g.insert, g.edit, g.remove, g.sort, g.save, g.cancel};
    const QRect window(QPoint(0, 0), g.window);
    for (size_t i = 0; i < std::size(all); ++i) {
      EXPECT_TRUE(window.contains(all[i])) << i;
      for (size_t j = i + 1; j < std::size(all); ++j) EXPECT_FALSE(all[i].intersects(all[j])) << i << " " << j;
    }
  }
}

}  // namespace
}  // namespace records
