/*
 * Covers how a picture's file name is built from a record ID, a picture number and a stored type,
 * and how the ID is read back from such a name. StoredGraphicType shortens the type of the chosen
 * file, PictureFile joins the parts into a path or refuses, and DraftPictures does the reverse. A
 * change to the name pattern must therefore be made on both sides.
 */
#include <gtest/gtest.h>

#include <climits>

#include "inventory/DraftPictures.h"
#include "inventory/PictureNaming.h"

namespace inventory {
namespace {

// The result is not a plain cut: ".jpeg" becomes ".jpg" where cutting would give ".jpe", while
// ".webp" does become ".web". Letter case survives, as in ".Jpeg" to ".Jpg". A dot in a folder
// name, as in "/photos.d/notes", gives no type.
TEST(StoredGraphicType, KeepsTheStoredTypeAndTheCopysNameAlike) {
  const struct {
    const char* path;
    const char* stored;
  } cases[] = {
      {"/photos/beach.jpg", ".jpg"},     {"/photos/BEACH.JPG", ".JPG"},  {"/photos/beach.jpeg", ".jpg"},
      {"/photos/BEACH.JPEG", ".JPG"},    {"/photos/Beach.Jpeg", ".Jpg"}, {"/photos/scan.tiff", ".tif"},
      {"/photos/SCAN.TIFF", ".TIF"},     {"/photos/shot.webp", ".web"},  {"/photos/logo.png", ".png"},
      {"/photos/icon.ico", ".ico"},      {"/photos/notes", ""},          {"/photos.d/notes", ""},
      {"/photos/archive.tar.gz", ".gz"},
  };
  for (const auto& c : cases) {
    const std::string stored = PictureNaming::StoredGraphicType(c.path);
    EXPECT_EQ(stored, c.stored) << c.path;
    EXPECT_LE(stored.size(), PictureNaming::kGraphicTypeLength) << c.path;
  }
}

TEST(PictureFile, IsTheRecordIdAndPictureNumberWithTheType) {
  EXPECT_EQ(PictureNaming::PictureFile("/data/Coins/Images", 17, 2, ".jpg"), "/data/Coins/Images/17_2.jpg");
  EXPECT_EQ(PictureNaming::PictureFile("/data/Coins/Images/", 17, 2, ".GIF"), "/data/Coins/Images/17_2.GIF");
  // A type read back from the table may carry blanks.
  EXPECT_EQ(PictureNaming::PictureFile("/i", 3, 10, " .bmp "), "/i/3_10.bmp");
  EXPECT_EQ(PictureNaming::PictureFile("/i", 3, 1, ""), "/i/3_1");
}

TEST(PictureFile, RefusesATypeThatLeadsOutOfTheImagesFolder) {
  EXPECT_EQ(PictureNaming::PictureFile("/i", 3, 1, "/../"), std::nullopt);
  // The explicit length of 3 carries the zero byte into the call; a plain literal would end at
  // "a".
  EXPECT_EQ(PictureNaming::PictureFile("/i", 3, 1, std::string_view("a\0b", 3)), std::nullopt);
}

TEST(NextSecID, IsOneMoreThanTheHighest) {
  EXPECT_EQ(PictureNaming::NextSecID(std::nullopt), 1);
  EXPECT_EQ(PictureNaming::NextSecID(1), 2);
  EXPECT_EQ(PictureNaming::NextSecID(41), 42);
  // Numbers that have run out, or a hand-made negative one, give no number a picture may have.
  EXPECT_EQ(PictureNaming::NextSecID(INT32_MAX), 0);
  // The result is 0 and not -4, so a caller can treat 0 as having no number to use.
  EXPECT_EQ(PictureNaming::NextSecID(-5), 0);
}

// An ID of 0 means the name is not one of ours. One leading dot is accepted, as a half-written
// copy has it, but two are not. Both numbers must be above zero, and 99999999999 is refused
// because it does not fit in 32 bits.
TEST(DraftPictures, KnowsTheRecordOfACopyOrOfAHalfWrittenOne) {
  const struct {
    const char* name;
    int32_t id;
  } cases[] = {
      {"17_2.jpg", 17}, {"17_2", 17},      {".17_2.jpg.Xk31aQ", 17}, {"3_1.JPEG", 3},  {"17.jpg", 0},
      {"17_.jpg", 0},   {"_2.jpg", 0},     {"0_1.jpg", 0},           {"17_0.jpg", 0},  {"17_2x.jpg", 0},
      {"a17_2.jpg", 0}, {"..17_2.jpg", 0}, {"99999999999_1.jpg", 0}, {"notes.txt", 0}, {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(DraftPictures::IdOfCopyName(c.name), c.id) << c.name;
}

}  // namespace
}  // namespace inventory
