/*
 * Runs the inventory catalogue against a real temporary data root and checks its results, the
 * files it leaves and the messages it gives. The fixture joins the root, the database objects and
 * a message recorder: a test puts yes or no into answers beforehand, then reads notices from shown
 * and questions from asked. A save turns a built design into an inventory folder under Database
 * and a template folder under Database/Templates. Tests of refused saves compare folder snapshots
 * from before and after, so a stray write fails them too. Recorded messages pile up during a test,
 * which is why the loops over cases clear shown first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "inventory/DesignPlacement.h"
#include "inventory/ElementKind.h"
#include "inventory/InventoryCatalogue.h"
#include "inventory/InventoryDatabase.h"
#include "platform/ProgramFolder.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/RecordedMessages.h"
#include "tests/support/TempFolder.h"

namespace inventory {
namespace {

namespace fs = std::filesystem;
using inventory::DesignModel;
using inventory::DesignPlacement;

// A data root with the program's database objects and a catalogue over them.
struct CatalogueFixture : ::testing::Test {
  // Runs after the members below are built, so the database objects already exist on the root when
  // its folders are laid out.
  CatalogueFixture() { platform::ProgramFolder::EnsureLayout(root.Path(), nullptr); }

  std::string DatabasePath() const { return root / "Database"; }

  // A blank design with elements of these kinds placed one under another.
  static DesignModel Design(std::initializer_list<int> kinds) {
    DesignModel design;
    DesignPlacement::StartBlankDesign(design);
    // Elements start at y = 8 and step by 224, so three kinds land at 8, 232 and 456. The loop
    // leaves y at 680, which puts the buttons at 746, below the last element.
    int y = 8;
    for (int kind : kinds) {
      DesignPlacement::PlaceElement(design, kind, 8, y, 2003);
      y += 224;
    }
    DesignPlacement::PlaceButtons(design, 400, y + 66);
    return design;
  }

  static testsupport::FolderSnapshot Snapshot(const std::string& folder) { return testsupport::Snapshot(folder); }

  // Lists one level only, folders as well as files. The sort is needed because a directory
  // iterator gives its entries in no fixed order, while the tests compare whole lists.
  std::vector<std::string> Files(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Order matters here: data opens on the root and catalogue keeps to data and messages, so they
  // must be declared in this sequence. Destruction runs backwards, so the database objects are
  // gone before the folder object is.
  testsupport::TempFolder root;
  InventoryDatabase data{root.Path()};
  testsupport::RecordedMessages messages;
  InventoryCatalogue catalogue{data, messages};
};

TEST_F(CatalogueFixture, ASavedDesignIsAnInventoryAndATemplateOfTheSameName) {
  ASSERT_EQ(catalogue.SaveDesignAsInventory(
                "Coin Box", Design({inventory::ekText, inventory::ekPicture, inventory::ekDropDownMonths})),
            SaveOutcome::Saved);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_TRUE(messages.asked.empty());
  // The picture element accounts for the Images folder and Images.FF2, the months drop-down for
  // MonthsList8.FF2. The template below gets just the definition and the list, as it holds no
  // records.
  EXPECT_EQ(Files(DatabasePath() + "/Coin Box"),
            (std::vector<std::string>{"FFSTRAN.CFG", "Images", "Images.FF2", "Inventory.FF2", "InventoryDef.FF2",
                                      "MonthsList8.FF2"}));
  EXPECT_EQ(Files(DatabasePath() + "/Templates/Coin Box"),
            (std::vector<std::string>{"InventoryDef.FF2", "MonthsList8.FF2"}));
  EXPECT_EQ(catalogue.Inventories(), std::vector<std::string>{"Coin Box"});
  EXPECT_EQ(catalogue.Templates(), std::vector<std::string>{"Coin Box"});
}

TEST_F(CatalogueFixture, AFolderTheSaveCannotMakeIsNamedAndNothingIsSaved) {
  // A file where the Database folder belongs: no inventory folder can be made in it.
  fs::remove_all(DatabasePath());
  // The temporary stream closes at the end of this statement, so the file is complete on disk
  // before the save runs into it.
  std::ofstream(DatabasePath()) << "not a folder";
  EXPECT_EQ(catalogue.SaveDesignAsInventory("Coin Box", Design({inventory::ekText, inventory::ekPicture})),
            SaveOutcome::Failed);
  ASSERT_EQ(messages.shown.size(), 1u);
  // rfind with position 0 matches only at the start of the text. The part after the colon is left
  // unchecked, and the whole message is printed if the start differs.
  EXPECT_EQ(messages.shown[0].rfind("Cannot create the folder " + DatabasePath() + "/Coin Box: ", 0), 0u)
      << messages.shown[0];
}

TEST_F(CatalogueFixture, OverwritingAsksFirstAndNoLeavesEveryFileAsItWas) {
  ASSERT_EQ(catalogue.SaveDesignAsInventory("Coins", Design({inventory::ekText})), SaveOutcome::Saved);
  // Closes the database and the session before the snapshot, so that nothing left open by the
  // first save can alter a file between the two snapshots.
  data.ReleaseDatabase();
  const auto before = Snapshot(DatabasePath());
  messages.answers = {false};
  // The second design holds a memo instead of a text element, so even a partly done overwrite
  // would change the definition file and show in the snapshot.
  EXPECT_EQ(catalogue.SaveDesignAsInventory("Coins", Design({inventory::ekMemo})), SaveOutcome::Declined);
  // One question in total also proves that the first save, with no inventory of that name yet,
  // asked nothing.
  ASSERT_EQ(messages.asked.size(), 1u);
  EXPECT_EQ(messages.asked[0].title, "Are You Sure?");
  EXPECT_EQ(messages.asked[0].text,
            "You are about to overwrite\na current inventory named Coins\nDo Wish to Continue?");
  EXPECT_EQ(Snapshot(DatabasePath()), before);
}

TEST_F(CatalogueFixture, SavingTwiceReportsEachListAlreadyInTheTemplateAndReplacesTheDesign) {
  DesignModel design = Design({inventory::ekDropDownDays, inventory::ekDropDownEmpty});
  ASSERT_EQ(catalogue.SaveDesignAsInventory("Lists", design), SaveOutcome::Saved);
  const std::string templateDef = DatabasePath() + "/Templates/Lists/InventoryDef.FF2";
  const auto first = Snapshot(DatabasePath() + "/Templates/Lists");
  // The second design moves an element, so its definition differs.
  design.Item(design.Count() - 1).xLoc += 40;
  // Yes to the overwrite question. Without it the second save would not reach the template.
  messages.answers = {true};
  ASSERT_EQ(catalogue.SaveDesignAsInventory("Lists", design), SaveOutcome::Saved);
  const std::string folder = catalogue.TemplateFolderOf("Lists");
  std::vector<std::string> shown = messages.shown;
  // Sorted because the order in which the lists are copied is not part of what is promised. As
  // shown was never cleared, exactly two entries also mean that the first save reported nothing.
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<std::string>{"File " + folder + "/DaysList3.FF2 already exists.",
                                             "File " + folder + "/DropDownList5.FF2 already exists."}));
  // Lists already in the template are reported and the save still counts as Saved, but the
  // definition is replaced: its bytes differ because of the moved element.
  EXPECT_NE(Snapshot(folder).at("InventoryDef.FF2"), first.at("InventoryDef.FF2"));
}

TEST_F(CatalogueFixture, RefusedNamesAndDesignsWriteNothing) {
  DesignModel clash = Design({inventory::ekText, inventory::ekMoney});
  // The two names differ in case and in a blank, yet both lead to one field. The expected message
  // spells that field after the first of them, SerialNo.
  clash.Item(3).name = "Serial No";
  clash.Item(5).name = "serialno";
  struct Case {
    const char* name;
    DesignModel design;
    const char* message;
  } cases[] = {
      {"", Design({inventory::ekText}), "Please type a name for the Inventory."},
      {"   ", Design({inventory::ekText}), "Please type a name for the Inventory."},
      {"templates", Design({inventory::ekText}),
       "The name \"templates\" is kept for the folder of the Templates.\nPlease choose another name."},
      {"../Escape", Design({inventory::ekText}), "This is not a valid name.\nThe character \".\" is not allowed."},
      {"Clash", clash,
       "The elements named \"Serial No\" and \"serialno\" would both be stored in the field \"SerialNo\".\n"
       "Please give one of them another name."},
  };
  // Takes in the whole root and not just Database, because a name such as "../Escape" would put
  // its folder beside Database, where a narrower snapshot would miss it.
  const auto before = Snapshot(root.Path());
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.shown.clear();
    EXPECT_EQ(catalogue.SaveDesignAsInventory(c.name, c.design), SaveOutcome::Failed);
    // Exactly one message per refusal: "../Escape" holds two dots and a slash, but only the first
    // bad character is named.
    EXPECT_EQ(messages.shown, std::vector<std::string>{c.message});
  }
  EXPECT_EQ(Snapshot(root.Path()), before);
  EXPECT_EQ(Files(DatabasePath()), std::vector<std::string>{"Templates"});
}

TEST_F(CatalogueFixture, TheTemplatesFolderIsNeverAnInventoryAndNamesSortWithoutCase) {
  // TEMPLATES differs in case from the Templates folder that the fixture made, and must still be
  // left out. The plain file written next is left out because it is no folder.
  for (const char* name : {"beta", "Alpha", "TEMPLATES", "gamma"}) fs::create_directories(DatabasePath() + "/" + name);
  root.Write("Database/a file", "x");
  EXPECT_EQ(catalogue.Inventories(), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
}

TEST_F(CatalogueFixture, MissingDatabaseAndTemplatesFoldersAreMade) {
  fs::remove_all(DatabasePath());
  // Asking for the list is what makes the missing folders, so this call has to come before the
  // check below.
  EXPECT_TRUE(catalogue.Templates().empty());
  EXPECT_TRUE(fs::is_directory(DatabasePath() + "/Templates"));
}

TEST_F(CatalogueFixture, DeletingNeverFollowsALinkAndStaysInsideTheDatabaseFolder) {
  const std::string outside = root.Write("outside/precious", "keep");
  root.Write("Database/Old/Inventory.FF2", "x");
  root.Write("Database/Old/Images/1_1.jpg", "x");
  // One link leads to a folder and one to a file, at different depths. Following either while
  // deleting would destroy the file that the test keeps outside.
  fs::create_directory_symlink(fs::path(outside).parent_path(), DatabasePath() + "/Old/link");
  fs::create_symlink(outside, DatabasePath() + "/Old/Images/file link");
  EXPECT_TRUE(catalogue.DeleteFolderTree(DatabasePath() + "/Old"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(DatabasePath() + "/Old")));
  EXPECT_TRUE(fs::exists(outside));
  EXPECT_TRUE(messages.shown.empty());

  // The third path begins with the Database folder's text but climbs out through "..", so
  // comparing the start of the path is not enough to refuse it. The Database folder itself is
  // refused too: only what lies within it may go.
  for (const std::string& folder :
       {root / "outside", DatabasePath(), DatabasePath() + "/../outside", std::string("/")}) {
    SCOPED_TRACE(folder);
    messages.shown.clear();
    EXPECT_FALSE(catalogue.DeleteFolderTree(folder));
    EXPECT_EQ(messages.shown.size(), 1u);
  }
  EXPECT_TRUE(fs::exists(outside));
  EXPECT_TRUE(fs::is_directory(DatabasePath()));
}

TEST_F(CatalogueFixture, ALinkToAFolderOutsideIsRemovedAsALink) {
  const std::string outside = root.Write("outside/precious", "keep");
  fs::create_directory_symlink(fs::path(outside).parent_path(), DatabasePath() + "/Linked");
  // The link lies inside Database although its target does not. Judging the resolved target would
  // refuse this path, so the link's own place is what counts.
  EXPECT_TRUE(catalogue.DeleteFolderTree(DatabasePath() + "/Linked"));
  // symlink_status looks at the link itself. A plain exists follows it, and would report a link
  // left dangling as gone.
  EXPECT_FALSE(fs::exists(fs::symlink_status(DatabasePath() + "/Linked")));
  EXPECT_TRUE(fs::exists(outside));
}

TEST_F(CatalogueFixture, CopyFileIfAbsentNamesTheFullPathOfWhatIsWrong) {
  const std::string source = root.Write("a/list.FF2", "bytes");
  const std::string target = root / "b/list.FF2";
  fs::create_directories(root / "b");
  EXPECT_TRUE(catalogue.CopyFileIfAbsent(source, target));
  // The first copy has made the target, so the same call now fails and names the target. The third
  // call fails on its source and names that instead.
  EXPECT_FALSE(catalogue.CopyFileIfAbsent(source, target));
  EXPECT_FALSE(catalogue.CopyFileIfAbsent(root / "a/none.FF2", root / "b/none.FF2"));
  EXPECT_EQ(messages.shown, (std::vector<std::string>{"File " + target + " already exists.",
                                                      "File " + (root / "a/none.FF2") + " does not exist."}));
  std::ifstream in(target, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "bytes");
}

}  // namespace
}  // namespace inventory
