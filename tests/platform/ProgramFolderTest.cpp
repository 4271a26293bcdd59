/*
 * Checks how the program's root folder is chosen, laid out on disk and remembered. Choose is given
 * its sources as values, so no real environment is touched; EnsureLayout creates what is lacking,
 * and Set stores the root that Get and TemplatesFolder use afterwards. That root is static state
 * and outlasts a test, so a test calls Set before it reads.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ProgramFolder.h"
#include "tests/support/TempFolder.h"

namespace platform {
namespace {

// Each row lists the arguments, the variable, the XDG folder and the home folder, in falling
// priority. An empty string counts as not set. The program's own subfolder is added to the last
// two alone, and a closing slash is dropped.
TEST(ProgramFolder, ChoosesCommandLineThenVariableThenXdg) {
  struct Case {
    ProgramFolderSources sources;
    std::string expected;
  } cases[] = {
      {{{"--data-dir", "/d/one/"}, "/env", "/xdg", "/home/u"}, "/d/one"},
      {{{"--data-dir=/d/two"}, "/env", "/xdg", "/home/u"}, "/d/two"},
      {{{}, "/env/", "/xdg", "/home/u"}, "/env"},
      {{{}, "", "/xdg", "/home/u"}, "/xdg/quillery"},
      {{{}, "", "", "/home/u"}, "/home/u/.local/share/quillery"},
      {{{"--data-dir"}, "/env", "", "/home/u"}, "/env"},  // a flag without its value is ignored
  };
  for (const auto& c : cases) EXPECT_EQ(ProgramFolder::Choose(c.sources), c.expected);
}

TEST(ProgramFolder, MakesTheDatabaseAndTemplatesFolders) {
  testsupport::TempFolder temp;
  std::string root = temp / "deep/root";
  std::string error;
  ASSERT_TRUE(ProgramFolder::EnsureLayout(root, &error)) << error;
  EXPECT_TRUE(std::filesystem::is_directory(root + "/Database/Templates"));
  ProgramFolder::Set(root + "/");
  EXPECT_EQ(ProgramFolder::Get(), root);
  EXPECT_EQ(ProgramFolder::TemplatesFolder(), root + "/Database/Templates");
}

TEST(ProgramFolder, UsesExistingFoldersWhateverTheirCase) {
  testsupport::TempFolder temp;
  // Made in another case beforehand: a second Database folder beside DATABASE would split the
  // data, so EnsureLayout must adopt this one.
  std::filesystem::create_directories(temp / "DATABASE/templates");
  std::string error;
  ASSERT_TRUE(ProgramFolder::EnsureLayout(temp.Path(), &error)) << error;
  EXPECT_FALSE(std::filesystem::exists(temp / "Database"));
  ProgramFolder::Set(temp.Path());
  EXPECT_EQ(ProgramFolder::TemplatesFolder(), temp / "DATABASE/templates");
}

TEST(ProgramFolder, ReportsAFileInTheWay) {
  testsupport::TempFolder temp;
  // A plain file holds the name the folder needs, so creation must fail with a message.
  temp.Write("Database", "not a folder");
  std::string error;
  EXPECT_FALSE(ProgramFolder::EnsureLayout(temp.Path(), &error));
  EXPECT_NE(error.find("Not a folder"), std::string::npos);
}

}  // namespace
}  // namespace platform
