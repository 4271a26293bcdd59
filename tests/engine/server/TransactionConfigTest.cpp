/*
 * Checks how TransactionConfigFile chooses the next LSN when a folder is opened and which of its
 * users may write it back. Each test puts hand-made table and counter files into a
 * FaultFileSystem, calls Open, and compares the counters or the bytes left after Close. The stored
 * counter is used only while it is above the LSNs found in the folder's tables.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/common/FaultFileSystem.h"
#include "engine/server/TransactionConfig.h"

namespace ff {
namespace {

// A table file image whose header carries the given LSN at offset 12.
std::string TableWithLsn(uint32_t lsn) {
  std::string bytes(64, 'F');
  std::memcpy(bytes.data() + 12, &lsn, 4);
  return bytes;
}

// Twelve bytes without padding: the LSN at 0 and the double at 4. A struct of both would usually
// place the double at 8.
std::string ConfigBytes(uint32_t lsn, double rollover) {
  std::string bytes(12, '\0');
  std::memcpy(bytes.data(), &lsn, 4);
  std::memcpy(bytes.data() + 4, &rollover, 8);
  return bytes;
}

class TransactionConfig : public ::testing::Test {
 protected:
  FaultFileSystem files;
  const std::string folder = "/inv";
};

TEST_F(TransactionConfig, AMissingFileIsCreatedOneAboveTheHighestTableLsn) {
  files.SetContents("/inv/Inventory.FF2", TableWithLsn(41));
  files.SetContents("/inv/Words.ff2", TableWithLsn(77));
  // Has the highest number but not the table extension, so it must not count. The highest table
  // LSN is 77, which gives 78; "Words.ff2" shows that a lower-case extension counts.
  files.SetContents("/inv/notes.txt", TableWithLsn(900));
  TransactionConfigFile config(files, folder);
  TransactionCounters counters = config.Open();
  EXPECT_EQ(counters.nextLsn, 78u);
  EXPECT_EQ(counters.rolloverTime, 0.0);
  EXPECT_TRUE(files.Exists("/inv/FFSTRAN.CFG"));
  counters.nextLsn = 80;
  config.Close(counters);
  EXPECT_EQ(files.Contents("/inv/FFSTRAN.CFG"), ConfigBytes(80, 0));
}

TEST_F(TransactionConfig, AValidFileIsReadAsItStands) {
  files.SetContents("/inv/Inventory.FF2", TableWithLsn(5));
  files.SetContents("/inv/FFSTRAN.CFG", ConfigBytes(300, 45000.5));
  TransactionConfigFile config(files, folder);
  TransactionCounters counters = config.Open();
  EXPECT_EQ(counters.nextLsn, 300u);
  EXPECT_EQ(counters.rolloverTime, 45000.5);
}

TEST_F(TransactionConfig, ACounterBelowTheTablesIsRaisedToThem) {
  files.SetContents("/inv/FFSTRAN.CFG", ConfigBytes(10, 1.0));
  // The stored 10 is not above 50, so Open goes on with 50 + 1 = 51.
  files.SetContents("/inv/Inventory.FF2", TableWithLsn(50));
  TransactionConfigFile config(files, folder);
  EXPECT_EQ(config.Open().nextLsn, 51u);
}

TEST_F(TransactionConfig, AShortFileIsRecomputed) {
  files.SetContents("/inv/FFSTRAN.CFG", "abc");
  files.SetContents("/inv/Inventory.FF2", TableWithLsn(9));
  TransactionConfigFile config(files, folder);
  TransactionCounters counters = config.Open();
  EXPECT_EQ(counters.nextLsn, 10u);
  EXPECT_EQ(counters.rolloverTime, 0.0);
}

TEST_F(TransactionConfig, ASecondEngineOnTheFolderNeverWritesTheCounters) {
  files.SetContents("/inv/FFSTRAN.CFG", ConfigBytes(10, 1.0));
  TransactionConfigFile first(files, folder);
  TransactionConfigFile second(files, folder);
  EXPECT_EQ(first.Open().nextLsn, 10u);
  EXPECT_EQ(second.Open().nextLsn, 10u);
  EXPECT_TRUE(first.IsOwner());
  EXPECT_FALSE(second.IsOwner());
  first.Close({90, 1.0});
  // The second object closes last with a lower counter, so if it wrote at all, 12 would replace
  // the owner's 90.
  second.Close({12, 0.0});
  EXPECT_EQ(files.Contents("/inv/FFSTRAN.CFG"), ConfigBytes(90, 1.0));
}

TEST_F(TransactionConfig, PackedDateTimeCountsTwoSecondSteps) {
  uint32_t a = TransactionConfigFile::PackedDateTime(1700000000);
  uint32_t b = TransactionConfigFile::PackedDateTime(1700000002);
  EXPECT_EQ(b - a, 1u);
  EXPECT_GT(TransactionConfigFile::PackedDateTime(1700086400), a + 1000);  // a day later
}

}  // namespace
}  // namespace ff
