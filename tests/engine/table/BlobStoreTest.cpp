#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/common/Exceptions.h"
#include "engine/table/BlobStore.h"
#include "engine/table/BlockFormat.h"
#include "engine/table/TableVerifier.h"
#include "tests/engine/table/TableTestSupport.h"
#include "tests/support/EngineErrors.h"

namespace ff {
namespace {

using testing::TestTable;

using testsupport::ErrorOf;

std::string Pattern(size_t size, char seed) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = char(seed + i * 7 % 251);
  return bytes;
}

TffDataDictionary WithMemo(int32_t blockSize = 8192) {
  TffDataDictionary d(blockSize);
  d.AddField("ID", "", fftInt32, 0, 0, true);
  d.AddField("Memo", "", fftBLOBMemo, 0, 0, false);
  d.AddField("Thumb", "", fftBLOBGraphic, 0, 0, false);
  return d;
}

class BlobStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { t.Create(WithMemo()); }
  BlobStore& Blobs() { return t.table->Blobs(); }

  template <typename F>
  auto InTx(F&& f) {
    auto tx = t.table->StartTransaction();
    if constexpr (std::is_void_v<decltype(f(*tx))>) {
      f(*tx);
      t.buffers.Commit(*tx);
    } else {
      auto result = f(*tx);
      t.buffers.Commit(*tx);
      return result;
    }
  }
  uint64_t NewBlob(const std::string& bytes) {
    return InTx([&](Transaction& tx) {
      uint64_t number = Blobs().Create(tx);
      Blobs().Write(tx, number, 0, uint32_t(bytes.size()), reinterpret_cast<const uint8_t*>(bytes.data()));
      return number;
    });
  }
  void WriteAt(uint64_t number, uint32_t offset, const std::string& bytes) {
    InTx([&](Transaction& tx) {
      Blobs().Write(tx, number, offset, uint32_t(bytes.size()), reinterpret_cast<const uint8_t*>(bytes.data()));
    });
  }
  std::string ReadAll(uint64_t number, const Transaction* tx = nullptr) {
    std::string bytes(Blobs().Length(tx, number), '\0');
    uint32_t got = Blobs().Read(tx, number, 0, uint32_t(bytes.size()) + 100, reinterpret_cast<uint8_t*>(bytes.data()));
    bytes.resize(got);
    return bytes;
  }
  void Verify() { TableVerifier(*t.table).Verify(); }

  TestTable t;
};

TEST_F(BlobStoreTest, ThumbnailOf20000BytesTakesThreeContentSegments) {
  std::string thumb = Pattern(20000, 'a');
  uint64_t number = NewBlob(thumb);
  // Segments start 28 bytes into a BLOB block, aligned on 64 from there.
  EXPECT_EQ((number & 8191) % 64, 28u % 64);
  auto layout = Blobs().ReadLayout(nullptr, number);
  ASSERT_EQ(layout.entries.size(), 3u);
  EXPECT_EQ(layout.entries[0].bytes, 8108u);
  EXPECT_EQ(layout.entries[1].bytes, 8108u);
  EXPECT_EQ(layout.entries[2].bytes, 20000u - 2 * 8108u);
  EXPECT_EQ(layout.lookups.size(), 1u);
  EXPECT_EQ(t.table->BlobCount(nullptr), 1u);
  Verify();
  t.Reopen();
  EXPECT_EQ(ReadAll(number), thumb);
  Verify();
}

TEST_F(BlobStoreTest, ZeroLengthBlobKeepsOnlyItsHeader) {
  uint64_t number = NewBlob("");
  auto layout = Blobs().ReadLayout(nullptr, number);
  EXPECT_EQ(layout.length, 0u);
  EXPECT_TRUE(layout.entries.empty());
  EXPECT_TRUE(layout.lookups.empty());
  uint8_t byte = 0;
  EXPECT_EQ(Blobs().Read(nullptr, number, 0, 1, &byte), 0u);
  Verify();
}

TEST_F(BlobStoreTest, WritesInsideAndAcrossTheEndKeepEveryByte) {
  std::string expected = Pattern(9000, 'x');
  uint64_t number = NewBlob(expected);
  struct Case {
    uint32_t offset;
    size_t size;
  };
  for (Case c : {Case{100, 50}, Case{8000, 300}, Case{9000, 20000}, Case{29000, 1}, Case{0, 29001}}) {
    std::string piece = Pattern(c.size, char('A' + c.offset % 13));
    WriteAt(number, c.offset, piece);
    if (expected.size() < c.offset + c.size) expected.resize(c.offset + c.size);
    expected.replace(c.offset, c.size, piece);
    ASSERT_EQ(ReadAll(number), expected) << "write at " << c.offset;
  }
  Verify();
}

TEST_F(BlobStoreTest, ManySmallAppendsGrowChainedLookupSegments) {
  uint64_t number = NewBlob("");
  std::string expected;
  for (int i = 0; i < 60; ++i) {
    // Each append needs a new content segment: the last one is filled to the brim.
    std::string piece = Pattern(8108, char('a' + i));
    WriteAt(number, uint32_t(expected.size()), piece);
    expected += piece;
  }
  auto layout = Blobs().ReadLayout(nullptr, number);
  EXPECT_EQ(layout.entries.size(), 60u);
  EXPECT_GT(layout.lookups.size(), 1u);
  EXPECT_EQ(ReadAll(number), expected);
  Verify();
}

TEST_F(BlobStoreTest, TruncationFreesSegmentsThatLaterWritesReuse) {
  uint64_t number = NewBlob(Pattern(20000, 'q'));
  uint32_t blocks = t.table->UsedBlocks(nullptr);
  InTx([&](Transaction& tx) { Blobs().Truncate(tx, number, 100); });
  EXPECT_EQ(Blobs().Length(nullptr, number), 100u);
  Verify();
  std::string expected = Pattern(20000, 'q').substr(0, 100) + Pattern(19000, 'r');
  WriteAt(number, 100, Pattern(19000, 'r'));
  EXPECT_EQ(t.table->UsedBlocks(nullptr), blocks);
  EXPECT_EQ(ReadAll(number), expected);
  Verify();
}

TEST_F(BlobStoreTest, MemoReplacedByEmptyingAndRewritingReusesItsSegments) {
  uint64_t number = NewBlob(Pattern(12000, 'm'));
  uint32_t blocks = t.table->UsedBlocks(nullptr);
  std::string replacement = Pattern(11000, 'n');
  InTx([&](Transaction& tx) {
    Blobs().Truncate(tx, number, 0);
    Blobs().Write(tx, number, 0, uint32_t(replacement.size()), reinterpret_cast<const uint8_t*>(replacement.data()));
  });
  EXPECT_EQ(t.table->UsedBlocks(nullptr), blocks);
  EXPECT_EQ(ReadAll(number), replacement);
  Verify();
}

TEST_F(BlobStoreTest, FreedSegmentsServeOtherBlobsInLaterTransactions) {
  uint64_t first = NewBlob(Pattern(16000, 'a'));
  InTx([&](Transaction& tx) { Blobs().Delete(tx, first); });
  EXPECT_EQ(t.table->BlobCount(nullptr), 0u);
  uint32_t blocks = t.table->UsedBlocks(nullptr);
  uint64_t second = NewBlob(Pattern(15000, 'b'));
  EXPECT_EQ(t.table->UsedBlocks(nullptr), blocks);
  EXPECT_EQ(ReadAll(second), Pattern(15000, 'b'));
  Verify();
}

TEST_F(BlobStoreTest, RollbackPutsBackWhatTheTransactionTookOrFreed) {
  uint64_t kept = NewBlob(Pattern(10000, 'k'));
  // Leave free segments behind so the rolled-back transaction takes some of them.
  InTx([&](Transaction& tx) { Blobs().Delete(tx, kept); });
  kept = NewBlob(Pattern(10000, 'k'));
  std::string before = t.files.Contents(t.path);
  {
    auto tx = t.table->StartTransaction();
    Blobs().Delete(*tx, kept);
    uint64_t other = Blobs().Create(*tx);
    std::string bytes = Pattern(9000, 'z');
    Blobs().Write(*tx, other, 0, uint32_t(bytes.size()), reinterpret_cast<const uint8_t*>(bytes.data()));
    EXPECT_EQ(ReadAll(other, tx.get()), bytes);
    t.buffers.Rollback(*tx);
  }
  EXPECT_EQ(t.files.Contents(t.path), before);
  EXPECT_EQ(ReadAll(kept), Pattern(10000, 'k'));
  // The next transaction must not hand out segments the rolled-back one had taken.
  uint64_t next = NewBlob(Pattern(5000, 'n'));
  EXPECT_EQ(ReadAll(kept), Pattern(10000, 'k'));
  EXPECT_EQ(ReadAll(next), Pattern(5000, 'n'));
  Verify();
}

TEST_F(BlobStoreTest, DeletingARecordDeletesTheBlobsItNames) {
  uint64_t memo = NewBlob(Pattern(9000, 'm'));
  uint64_t thumb = NewBlob(Pattern(300, 't'));
  const auto& d = t.table->Dictionary();
  auto record = t.NewRecord();
  testing::SetInt32(d, 0, record.data(), 1);
  d.SetRecordField(1, record.data(), reinterpret_cast<const uint8_t*>(&memo));
  d.SetRecordField(2, record.data(), reinterpret_cast<const uint8_t*>(&thumb));
  uint64_t ref = t.Add(record);
  Verify();
  InTx([&](Transaction& tx) { t.table->DeleteRecord(tx, ref); });
  EXPECT_EQ(t.table->BlobCount(nullptr), 0u);
  EXPECT_NE(ErrorOf([&] { Blobs().Length(nullptr, memo); }).find("BLOB has been deleted"), std::string::npos);
  Verify();
}

TEST_F(BlobStoreTest, RefusalsCarryTheirTexts) {
  uint64_t number = NewBlob(Pattern(500, 'r'));
  uint64_t gone = NewBlob("x");
  InTx([&](Transaction& tx) { Blobs().Delete(tx, gone); });
  uint8_t byte = 0;
  struct Case {
    const char* name;
    std::function<void(Transaction&)> action;
    const char* text;
  };
  Case cases[] = {
      {"offset past the end", [&](Transaction& tx) { Blobs().Write(tx, number, 501, 1, &byte); },
       "Offset value is greater than the length of the BLOB"},
      {"truncate past the end", [&](Transaction& tx) { Blobs().Truncate(tx, number, 501); },
       "Truncate length is greater than length of BLOB"},
      {"misaligned number", [&](Transaction& tx) { Blobs().Length(&tx, number + 8); },
       "Number is not a valid Stowbase BLOB number"},
      {"zero", [&](Transaction& tx) { Blobs().Length(&tx, 0); }, "Number is not a valid Stowbase BLOB number"},
      {"beyond the file", [&](Transaction& tx) { Blobs().Length(&tx, uint64_t(999) << 13 | 28); },
       "Number is not a valid Stowbase BLOB number"},
      {"not a BLOB block", [&](Transaction& tx) { Blobs().Length(&tx, uint64_t(1) << 13 | 28); },
       "Block just read from file is not a valid BLOB data block"},
      {"deleted", [&](Transaction& tx) { Blobs().Read(&tx, gone, 0, 1, &byte); }, "BLOB has been deleted"},
      {"too large", [&](Transaction& tx) { Blobs().Write(tx, number, 500, 0x7FFFFFFF, &byte); },
       "BLOB size exceeds maximum size"},
  };
  for (const Case& c : cases) {
    auto tx = t.table->StartTransaction();
    EXPECT_NE(ErrorOf([&] { c.action(*tx); }).find(c.text), std::string::npos) << c.name;
    t.buffers.Rollback(*tx);
  }
  EXPECT_EQ(ReadAll(number), Pattern(500, 'r'));
  Verify();
}

TEST_F(BlobStoreTest, VerifierFindsABrokenDeletedChain) {
  uint64_t number = NewBlob(Pattern(100, 'v'));
  InTx([&](Transaction& tx) { Blobs().Delete(tx, number); });
  Verify();
  // Turn the freed header segment back into a live one without unlinking it.
  InTx([&](Transaction& tx) {
    uint8_t* block = t.table->ModifyBlock(tx, uint32_t(number >> 13));
    block[number & 8191] = 'H';
  });
  EXPECT_THROW(Verify(), VerifyError);
}

}  // namespace
}  // namespace ff
