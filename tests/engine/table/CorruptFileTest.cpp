// Damaged files: every open, check, walk and change must end in a clean engine error or succeed,
// never crash or read out of bounds (run under the sanitizer build).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/common/Exceptions.h"
#include "engine/table/TableVerifier.h"
#include "tests/engine/table/TableTestSupport.h"

namespace ff {
namespace {

using testing::SetInt32;
using testing::SetString;
using testing::TestTable;

class CorruptFile : public ::testing::Test {
 protected:
  TestTable t;
  std::string good;

  void SetUp() override {
    TffDataDictionary d(4096);
    d.AddField("Num", "", fftInt32, 0, 0, false);
    d.AddField("Word", "", fftNullAnsiStr, 40, 0, false);
    d.AddIndex("ByNum", "", 0, 1, {0}, {}, true, true, false);
    d.AddIndex("ByWord", "", 0, 2, {1, 0}, {}, false, false, true);
    t.Create(d);
    auto tx = t.table->StartTransaction();
    std::vector<uint64_t> refs;
    for (int i = 0; i < 400; ++i) {
      auto record = t.NewRecord();
      SetInt32(t.table->Dictionary(), 0, record.data(), i % 37);
      SetString(t.table->Dictionary(), 1, record.data(), "w\xE9" + std::to_string(i));
      refs.push_back(t.table->AddRecord(*tx, record.data()));
    }
    for (int i = 0; i < 400; i += 5) t.table->DeleteRecord(*tx, refs[size_t(i)]);
    t.buffers.Commit(*tx);
    t.table.reset();
    good = t.files.Contents(t.path);
  }

  // Everything a user of the file might do; only engine errors may come out.
  void Exercise(const std::string& bytes) {
    t.files.SetContents(t.path, bytes);
    try {
      t.Reopen();
      TableVerifier verifier(*t.table);
      try {
        verifier.Verify();
      } catch (const VerifyError&) {
      }
      auto record = t.NewRecord();
      for (int32_t index = 0; index < t.table->IndexCount(); ++index) {
        for (bool backwards : {false, true}) {
          IndexPosition position;
          int steps = 0;
          bool more = backwards ? t.table->Last(nullptr, index, position) : t.table->First(nullptr, index, position);
          while (more) {
            ASSERT_LT(++steps, 5000) << "walk does not end";
            try {
              t.table->ReadRecord(nullptr, position.ref, record.data());
            } catch (const EffException&) {
            }
            more = backwards ? t.table->Prior(nullptr, index, position) : t.table->Next(nullptr, index, position);
          }
        }
      }
      auto tx = t.table->StartTransaction();
      try {
        SetInt32(t.table->Dictionary(), 0, record.data(), 5);
        uint64_t ref = t.table->AddRecord(*tx, record.data());
        t.table->ModifyRecord(*tx, ref, record.data());
        IndexPosition first;
        if (t.table->First(tx.get(), 0, first)) t.table->DeleteRecord(*tx, first.ref);
      } catch (const EffException&) {
      } catch (const EffDatabaseError&) {
      }
      t.buffers.Rollback(*tx);
    } catch (const EffException&) {
    }
    t.table.reset();
  }
};

TEST_F(CorruptFile, UntouchedFileVerifies) {
  t.files.SetContents(t.path, good);
  t.Reopen();
  TableVerifier verifier(*t.table);
  EXPECT_NO_THROW(verifier.Verify());
}

TEST_F(CorruptFile, TruncatedFilesGiveCleanErrors) {
  for (size_t length = 0; length < good.size(); length += length < 256 ? 7 : 509) {
    // Every cut is found when the file is opened, whatever else it may pass.
    t.files.SetContents(t.path, good.substr(0, length));
    EXPECT_THROW(t.Reopen(), EffException) << "cut at " << length;
    t.table.reset();
    Exercise(good.substr(0, length));
    if (HasFatalFailure()) return;
  }
}

TEST_F(CorruptFile, FlippedBytesGiveCleanErrors) {
  std::mt19937 random(99);
  for (int i = 0; i < 1500; ++i) {
    std::string bad = good;
    for (unsigned n = 1 + random() % 3; n > 0; --n) {
      size_t at = random() % bad.size();
      // Mostly the structured parts: headers of blocks and the first bytes of each.
      if (random() % 2) at = (at / 4096) * 4096 + random() % 64;
      bad[at] = char(bad[at] ^ (1 + random() % 255));
    }
    Exercise(bad);
    if (HasFatalFailure()) return;
  }
}

TEST_F(CorruptFile, VerifierNamesTheFirstInconsistency) {
  // Break the record count in the header: the data blocks disagree with it.
  std::string bad = good;
  bad[40] = char(bad[40] + 1);
  t.files.SetContents(t.path, bad);
  t.Reopen();
  TableVerifier verifier(*t.table);
  try {
    verifier.Verify();
    FAIL() << "damage not found";
  } catch (const VerifyError& e) {
    EXPECT_STREQ(e.what(), "T: the data blocks hold 320 records, the header says 321");
  }
}

}  // namespace
}  // namespace ff
