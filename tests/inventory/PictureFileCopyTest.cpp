/*
 * Copies small files into an Images folder inside a temporary folder and compares both the bytes
 * and the folder listing afterwards. The listing matters as much as the bytes, because a copy that
 * leaves a half-written or temporary file behind would otherwise pass. A fresh fixture for each
 * test keeps the listings independent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "inventory/PictureFileCopy.h"
#include "tests/support/TempFolder.h"

namespace inventory {
namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Sorted because directory_iterator promises no order, while the tests compare the complete list.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class PictureFileCopyTest : public ::testing::Test {
 protected:
  // Must stay declared before images, whose initializer uses it.
  testsupport::TempFolder folder;
  std::string images = folder / "Images";
  void SetUp() override { std::filesystem::create_directory(images); }
};

TEST_F(PictureFileCopyTest, CopiesEveryByteAndLeavesNoTemporaryFile) {
  // More than one read's worth, with every byte value.
  std::string bytes;
  // The size is 3 * 1048576 + 17 = 3145745 bytes, so the last block is a partial one. As 31 is
  // odd, i * 31 % 256 runs through all 256 values in every 256 bytes, zero and line ends included.
  for (int i = 0; i < (3 << 20) + 17; ++i) bytes += static_cast<char>(i * 31 % 256);
  const std::string source = folder.Write("camera/IMG_0001.JPG", bytes);
  std::string error;
  ASSERT_TRUE(PictureFileCopy::Copy(source, images + "/1_1.JPG", error)) << error;
  EXPECT_EQ(Read(images + "/1_1.JPG"), bytes);
  EXPECT_EQ(Entries(images), std::vector<std::string>{"1_1.JPG"});
}

TEST_F(PictureFileCopyTest, ReplacesAFileOfTheSameName) {
  // The old content is longer than the six new bytes, so a copy that overwrote without shortening
  // the file would leave a visible tail.
  const std::string target = folder.Write("Images/4_2.gif", "an older picture, longer than the new one");
  const std::string source = folder.Write("new.gif", "GIF89a");
  std::string error;
  ASSERT_TRUE(PictureFileCopy::Copy(source, target, error)) << error;
  EXPECT_EQ(Read(target), "GIF89a");
  EXPECT_EQ(Entries(images), std::vector<std::string>{"4_2.gif"});
}

TEST_F(PictureFileCopyTest, AnEmptyFileIsCopiedEmpty) {
  const std::string source = folder.Write("empty.bmp", "");
  std::string error;
  ASSERT_TRUE(PictureFileCopy::Copy(source, images + "/2_1.bmp", error)) << error;
  EXPECT_TRUE(std::filesystem::exists(images + "/2_1.bmp"));
  EXPECT_EQ(std::filesystem::file_size(images + "/2_1.bmp"), 0u);
}

TEST_F(PictureFileCopyTest, FailuresLeaveTheTargetAsItWasAndNothingBehind) {
  // The first two cases aim at this existing file, so its text shows whether a failed copy touched
  // it. The third aims at a folder that does not exist, and a.jpg is written outside Images to
  // keep the listing at one name.
  const std::string kept = folder.Write("Images/7_1.jpg", "the picture already there");
  const struct {
    const char* name;
    std::string source;
    std::string target;
  } cases[] = {
      {"missing source", folder / "gone.jpg", kept},
      {"source is a folder", images, kept},
      {"target folder missing", folder.Write("a.jpg", "bytes"), folder / "NoImages/7_1.jpg"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(PictureFileCopy::Copy(c.source, c.target, error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    EXPECT_EQ(Read(kept), "the picture already there") << c.name;
    EXPECT_EQ(Entries(images), std::vector<std::string>{"7_1.jpg"}) << c.name;
  }
}

}  // namespace
}  // namespace inventory
