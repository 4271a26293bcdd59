/*
 * Checks how an import names, finds and copies pictures, using real files in a temporary folder.
 * The first tests derive a picture's type from its name and resolve a requested name to a path in
 * the source folder; a refusal gives no value and explains itself through the problem string. The
 * staging tests follow copies from their .import- names to their final ones, listing the folder
 * between steps, and check what remains when publishing was never reached.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "tests/support/TempFolder.h"
#include "transfer/PictureFiles.h"

namespace transfer {
namespace {

namespace fs = std::filesystem;

// The record form's rule: a type longer than four characters is cut, so the stored type and the
// copy's name agree; an import of the same file stores what choosing it in the form would.
TEST(PictureTypeOf, KeepsTheExtensionAsWrittenAndJpegAsJpg) {
  // Plain cutting explains .tiff, whose five characters lose the last to give .tif, but it would
  // turn .jpeg into .jpe. JPEG therefore needs its own mapping, which keeps the case of the
  // letters: .Jpeg gives .Jpg.
  struct Case {
    std::string name;
    std::string type;
  } cases[] = {{"beach.jpg", ".jpg"}, {"Beach.GIF", ".GIF"},  {"a.b.bmp", ".bmp"},
               {"x.jpeg", ".jpg"},    {"X.JPEG", ".JPG"},     {"x.Jpeg", ".Jpg"},
               {"x.png", ".png"},     {"photo.tiff", ".tif"}, {"SCAN.TIFF", ".TIF"}};
  for (const Case& c : cases) {
    std::string problem;
    EXPECT_EQ(PictureTypeOf(c.name, problem).value_or("none"), c.type) << c.name << ": " << problem;
  }
  struct Refused {
    std::string name;
    std::string problem;
  } refused[] = {
      {"noextension", "has no extension to keep as the picture's type"},
      {"dot.", "has no extension to keep as the picture's type"},
      {"photo.j g", "has an extension that is not plain letters and digits"},
  };
  for (const Refused& c : refused) {
    std::string problem;
    EXPECT_FALSE(PictureTypeOf(c.name, problem)) << c.name;
    EXPECT_EQ(problem, c.problem);
  }
}

TEST(PictureSourceIn, FindsPlainFileNamesOfTheFolderOnlyWithoutRegardToCase) {
  testsupport::TempFolder root;
  root.Write("pics/Beach.JPG", "x");
  // Sits beside pics, so ../secret.jpg names a file that exists, and its refusal has to come from
  // the form of the name.
  root.Write("secret.jpg", "x");
  fs::create_directories(root / "pics/folder.jpg");
  const std::string folder = root / "pics";
  std::string problem;
  // The answer carries the spelling on disk, Beach.JPG, so the path also opens on a case-sensitive
  // file system.
  EXPECT_EQ(PictureSourceIn(folder, "beach.jpg", problem), folder + "/Beach.JPG");
  for (const std::string name : {"../secret.jpg", "/etc/passwd", "..", "missing.jpg", "folder.jpg"}) {
    EXPECT_FALSE(PictureSourceIn(folder, name, problem)) << name;
    EXPECT_FALSE(problem.empty());
  }
  PictureSourceIn(folder, "../secret.jpg", problem);
  EXPECT_EQ(problem, "is not a file name (the Pictures column names files of the --pictures-from folder)");
  PictureSourceIn(folder, "missing.jpg", problem);
  EXPECT_EQ(problem, "is not a file in " + folder);
}

TEST(PictureSourceIn, FollowsALinkOnlyToAFileInsideTheFolder) {
  testsupport::TempFolder root;
  root.Write("pics/Beach.JPG", "x");
  const std::string secret = root.Write("secret.jpg", "x");
  const std::string folder = root / "pics";
  // The name out.jpg is plain and present in the folder; only resolving the link shows that its
  // target lies outside.
  fs::create_symlink(secret, folder + "/out.jpg");
  fs::create_symlink(folder + "/Beach.JPG", folder + "/in.jpg");
  std::string problem;
  EXPECT_FALSE(PictureSourceIn(folder, "out.jpg", problem));
  EXPECT_EQ(problem, "is a link to a file outside " + folder);
  // An accepted link is returned under its own path, not its target's.
  EXPECT_EQ(PictureSourceIn(folder, "in.jpg", problem), folder + "/in.jpg");
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

TEST(PictureStaging, CopiesAppearUnderTheirNamesOnlyWhenPublished) {
  testsupport::TempFolder root;
  const std::string source = root.Write("in/a.jpg", "picture bytes");
  const std::string images = root / "Images";
  {
    // The inner block ends the object's life before the folder is listed again: destruction must
    // keep published copies, and in the second block it must remove the staged one.
    PictureStaging staging(images);
    staging.Add(source, "7_1.jpg");
    staging.Add(source, "7_2.jpg");
    staging.Stage();
    EXPECT_EQ(Names(images), (std::set<std::string>{".import-7_1.jpg", ".import-7_2.jpg"}));
    staging.Publish();
  }
  EXPECT_EQ(Names(images), (std::set<std::string>{"7_1.jpg", "7_2.jpg"}));
  EXPECT_EQ(ReadFile(images + "/7_2.jpg"), "picture bytes");
  {
    PictureStaging failed(images);
    failed.Add(source, "8_1.jpg");
    failed.Stage();
  }
  EXPECT_EQ(Names(images), (std::set<std::string>{"7_1.jpg", "7_2.jpg"})) << "an import that failed leaves nothing";
}

TEST(PictureStaging, CopiesLeftByACrashAreKeptWhenTheirRowExistsAndRemovedOtherwise) {
  testsupport::TempFolder root;
  // The numbers in a staged name reach the callback as id and secId, so .import-5_1.jpg asks for
  // (5, 1), is kept and loses its prefix. 3_1.jpg has no prefix: it stays although the callback
  // would answer false for it, and it is not counted in kept.
  root.Write("Images/.import-5_1.jpg", "committed");
  root.Write("Images/.import-9_1.gif", "never committed");
  root.Write("Images/.import-junk", "not a picture name");
  root.Write("Images/3_1.jpg", "an older picture");
  const int kept =
      PictureStaging::Recover(root / "Images", [](int32_t id, int32_t secId) { return id == 5 && secId == 1; });
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(Names(root / "Images"), (std::set<std::string>{"3_1.jpg", "5_1.jpg"}));
}

}  // namespace
}  // namespace transfer
