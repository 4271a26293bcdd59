// The word-indexed table: a record's change and the index rows it changes stand or fall together.
#include <gtest/gtest.h>

#include "WordIndexFixture.h"
#include "wordindex/EScrivel.h"
#include "wordindex/ff/TrbffTable.h"

namespace {

using Ids = std::vector<int>;

class TrbffTableTest : public rbtest::WordIndexFixture {
 protected:
  // The index loses its Properties row, so the updater fails once a change has reached the
  // table (an insert reads the row only after the record is written).
  void BreakIndex() {
    ASSERT_TRUE(words.Locate("rbWord", {index.rbWordsFFLink1.PropertiesWord()}));
    words.Delete();
    index.Forget();
  }

  int ErrorOfChange(const std::function<void()>& change) {
    try {
      change();
    } catch (const rb::EScrivel& e) {
      return e.ErrorCode();
    }
    return 0;
  }
};

TEST_F(TrbffTableTest, AnInsertWhoseWordsCannotBeWrittenIsUndoneWithThem) {
  const int red = Add("red car");
  Make();
  BreakIndex();
  EXPECT_EQ(ErrorOfChange([&] { Add("green car"); }), rb::msg::kPropertiesNotFound);
  EXPECT_EQ(inventory.RecordCount(), 1);
  EXPECT_EQ(inventory.State(), ff::dsBrowse);
  EXPECT_EQ(inventory.FieldByName("ID").AsInteger(), red) << "the dataset stands on a record that exists";
  EXPECT_FALSE(words.Locate("rbWord", {"GREEN"}));
}

TEST_F(TrbffTableTest, AnEditWhoseWordsCannotBeWrittenLeavesTheRecordAsItWas) {
  const int red = Add("red car");
  Make();
  ASSERT_TRUE(GotoRecord(red));
  inventory.Edit();
  inventory.FieldByName("Name").SetAsString("blue car");
  BreakIndex();
  EXPECT_EQ(ErrorOfChange([&] { inventory.Post(); }), rb::msg::kPropertiesNotFound);
  ASSERT_TRUE(GotoRecord(red));
  EXPECT_EQ(inventory.FieldByName("Name").AsString(), "red car");
}

TEST_F(TrbffTableTest, ARecordTheTableRefusesStaysPendingForTheCaller) {
  // A name becomes required, so the table itself refuses a record without one.
  inventory.Close();
  inventory.FieldDefs()[1].required = true;
  inventory.CreateTable();
  inventory.Open();
  const int red = Add("red car");
  Make();
  // The updater has to read the index's range afresh after the refusal; reading it moves the
  // table, and moving a table posts its pending record.
  index.Forget();
  inventory.Append();
  inventory.FieldByName("Notes").SetAsString("no name");
  EXPECT_THROW(inventory.Post(), std::exception);
  EXPECT_EQ(inventory.State(), ff::dsInsert) << "the caller may still mend or cancel it";
  inventory.Cancel();
  EXPECT_EQ(inventory.RecordCount(), 1);
  const int blue = Add("blue car");
  EXPECT_EQ(Find("car"), (Ids{red, blue}));
}

TEST_F(TrbffTableTest, InsideTheCallersTransactionTheCallerDecides) {
  Add("red car");
  Make();
  db.database.StartTransaction();
  const int green = Add("green car");
  db.database.Rollback();
  index.Reinitialize();
  EXPECT_FALSE(GotoRecord(green));
  EXPECT_EQ(Find("green"), Ids{});
  const int blue = Add("blue car");
  EXPECT_EQ(Find("blue"), Ids{blue});
}

}  // namespace
