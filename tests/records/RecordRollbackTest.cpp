// A save whose transaction fails, driven through the form with clicks: the disk under the engine
// stops taking writes at the commit, so the record, its words and the next ID stay as they were,
// the person is told why, and the same Save works once the disk does again.
#include <string>

#include "engine/common/Exceptions.h"
#include "engine/common/ForwardingFileSystem.h"
#include "tests/records/RecordFormFixture.h"

namespace records::testing {
namespace {

// The machine's files, until broken: then every write fails, as on a disk gone bad or full.
class BreakableDisk : public ff::ForwardingFileSystem {
 public:
  BreakableDisk() : ff::ForwardingFileSystem(ff::PosixFiles()) {}
  bool broken = false;

  std::unique_ptr<ff::FileHandle> Open(const std::string& path, ff::OpenMode mode) override {
    return std::make_unique<Handle>(*this, inner_.Open(path, mode));
  }

 private:
  class Handle : public ff::ForwardingFileHandle {
   public:
    Handle(BreakableDisk& disk, std::unique_ptr<ff::FileHandle> inner)
        : ff::ForwardingFileHandle(std::move(inner)), disk_(disk) {}
    void WriteAt(uint64_t offset, const void* buffer, size_t size) override {
      if (disk_.broken) throw ff::EffException(0, "Input/output error");
      ff::ForwardingFileHandle::WriteAt(offset, buffer, size);
    }

   private:
    BreakableDisk& disk_;
  };
};

// Outlives every fixture: the engine the windows own works through it from their start.
BreakableDisk& Disk() {
  static BreakableDisk disk;
  return disk;
}

class RolledBack : public RecordFormFixture {
 protected:
  RolledBack() : RecordFormFixture(&Disk()) {}
  void TearDown() override { Disk().broken = false; }

  // Clicks Save with the disk broken; the one error shown is the engine's reason.
  void SaveOnABrokenDisk() {
    Disk().broken = true;
    ClickAction();
    Disk().broken = false;
    ASSERT_EQ(messages->ErrorsShown().size(), 1u);
    EXPECT_TRUE(messages->ErrorsShown()[0].contains("Write failure")) << messages->ErrorsShown()[0].toStdString();
  }

  std::string StoredDescription(int id) {
    ff::TffTable& table = Data().rbfftCurInventory;
    table.SetIndexName("ID");
    table.Open();
    std::string description =
        table.Locate("ID", {std::to_string(id)}) ? table.FieldByName("Description").AsString() : "";
    table.Close();
    return description;
  }
};

TEST_F(RolledBack, AnEditThatCannotBeCommittedLeavesTheRecordAndItsWords) {
  AddRecord("amber vase", "crackle glaze");
  ClickCancel();
  ASSERT_TRUE(Records().ShowRecord(1, mdEdit));
  Description().selectAll();
  QTest::keyClicks(&Description(), "plain vase");

  SaveOnABrokenDisk();
  EXPECT_EQ(StoredDescription(1), "amber vase");
  EXPECT_EQ(Search("amber"), std::vector<int>{1});
  EXPECT_EQ(Search("plain"), std::vector<int>{});
  // The form keeps what was typed, so the person can save again.
  EXPECT_TRUE(Form().isVisible());
  EXPECT_EQ(Description().text(), "plain vase");

  ClickAction();
  EXPECT_EQ(messages->ErrorsShown().size(), 1u);
  EXPECT_EQ(StoredDescription(1), "plain vase");
  EXPECT_EQ(Search("amber"), std::vector<int>{});
  EXPECT_EQ(Search("plain"), std::vector<int>{1});
}

TEST_F(RolledBack, ANewRecordThatCannotBeCommittedIsNotAddedNorIndexed) {
  AddRecord("amber vase");
  ASSERT_EQ(Records().CurrentRecordID(), 2);
  Type(Description(), "cobalt bowl");

  SaveOnABrokenDisk();
  EXPECT_EQ(RecordIDs(), std::vector<int>{1});
  EXPECT_EQ(Search("cobalt"), std::vector<int>{});
  EXPECT_EQ(Search("amber"), std::vector<int>{1});
  EXPECT_EQ(Description().text(), "cobalt bowl");

  ClickAction();
  EXPECT_EQ(messages->ErrorsShown().size(), 1u);
  EXPECT_EQ(RecordIDs(), (std::vector<int>{1, 2}));
  EXPECT_EQ(Search("cobalt"), std::vector<int>{2});
}

}  // namespace
}  // namespace records::testing
