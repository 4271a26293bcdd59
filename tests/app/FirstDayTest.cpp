// A person's first day with the program, from a fresh data folder to deleting the inventory again:
// designing "Coin Box", keeping records with pictures and a list, making the index, finding,
// editing, viewing, printing, deleting, bulk loading. Every step is done with clicks, drags and
// keys on the windows the program made at start; questions, file and print dialogs are answered
// by the message service. After each step the test checks what the person sees and saves a
// picture of the screen to screenshots/first-day/.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTreeWidget>
#include <filesystem>

#include "records/Picture.h"
#include "tests/find/FindFixture.h"
#include "tests/imaging/ImageFixtures.h"
#include "tests/reports/PdfPages.h"
#include "tests/support/DesignInput.h"
#include "tests/support/Screenshot.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using namespace designer;
using namespace inventory;

// The smallest of the shared photos; any that are missing are made in code.
const char* const kPhotos[] = {"plasma-Shell-720x1440.jpg", "plasma-Flow-720x1440.jpg", "plasma-Flow-dark-720x1440.jpg",
                               "plasma-Honeywave-1080x1920.jpg"};

class FirstDay : public find::GridReport {
 protected:
  // Found lists go where the program sends them, not straight to the grid as in the grid's tests.
  FirstDay() {
    Dialog().SetFoundSetPresenter([this](ff::TDataSet& found, int mode) { windows->PresentFoundSet(found, mode); });
  }
  void SetUp() override {}  // the inventory is designed by the test itself
  using GridReport::Click;  // a button of the Find dialog, by name
  static void Click(QWidget& control, QPoint at = {-1, -1}) { testsupport::Click(control, at); }

  // The screen as the person sees it, numbered in the order of the steps.
  void Shot(const QString& name) {
    QCoreApplication::processEvents();
    testsupport::SaveScreen(Numbered(name) + ".png");
  }
  QString Numbered(const QString& name) { return QString("%1-%2").arg(++shots_, 2, 10, QChar('0')).arg(name); }

  // The first page of a printout, as a numbered picture beside the screenshots.
  void SavePrintedPage(const QString& pdf, const QString& name) {
    const QString prefix = testsupport::ScreenshotFolder() + "/" + Numbered(name);
    EXPECT_FALSE(reports::testing::RenderPdfPage(pdf, 1, 60, prefix).isNull()) << pdf.toStdString();
  }

  std::string PhotoPath(int i) {
    const fs::path shared = fs::path(QUILLERY_PHOTOS_DIR) / kPhotos[i];
    if (fs::exists(shared)) return shared.string();
    imaging::RgbImage image;
    image.Allocate(360, 720, imaging::Rgb{static_cast<uint8_t>(60 * i), 90, 200});
    return root.Write(std::string("photos/") + kPhotos[i], fixtures::MakeJpeg(image));
  }

  fs::path InventoryFolder() { return fs::path(root.Path()) / "Database" / "Coin Box"; }
  bool ImageFileExists(const char* name) { return fs::exists(InventoryFolder() / "Images" / name); }
  int ImageFileCount() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(InventoryFolder() / "Images")) ++count;
    return count;
  }

  TInventoryTextField& Title() { return Find<TInventoryTextField>("Title"); }
  TInventoryMoneyField& Value() { return Find<TInventoryMoneyField>("Value"); }
  TInventoryDateField& Bought() { return Find<TInventoryDateField>("Bought"); }
  TInventoryComboBox& Month() { return Find<TInventoryComboBox>("Month"); }
  TInventoryMemo& Notes() { return Find<TInventoryMemo>("Notes"); }
  records::PicturePanel& Panel() { return windows->Pictures().Panel(); }
  records::TfrmPicture& Viewer() { return windows->frmPicture(); }
  void ClickPanel(QPushButton& button) { testsupport::ClickOnPage(Panel(), button); }

  // Types over what the field holds, as a person selecting it all and typing.
  void Retype(QWidget& field, const QString& keys) {
    field.setFocus(Qt::MouseFocusReason);
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&field, keys);
  }

  struct Coin {
    const char* title;
    const char* value;
    const char* bought;
    const char* month;
    const char* notes;
    std::vector<int> photos;
  };

  void AddCoin(const Coin& coin) {
    Type(Title(), coin.title);
    Type(Value(), coin.value);
    Type(Bought(), coin.bought);
    Type(Month(), coin.month);
    Click(Notes());  // leaving the drop-down is when a new entry is offered to its list
    Type(Notes(), coin.notes);
    for (int photo : coin.photos) {
      messages->QueueFile(QString::fromStdString(PhotoPath(photo)));
      ClickPanel(Panel().btnAddImage);
    }
  }

  // A button of the main window, then the Find dialog's word search and OK.
  void FindWords(const char* mainButton, const QString& words) {
    ClickMain(mainButton);
    ASSERT_TRUE(Dialog().isVisible()) << mainButton;
    ActivateDialog();
    WordSearch(words);
    Click("btnOK");
    if (Form().isVisible()) {
      EXPECT_TRUE(Reachable(Button("btnOK"))) << "the record form covers the Find dialog";
    }
  }
  // One record found by a word and shown on the form in the mode of the main window's button.
  void ShowFound(const char* mainButton, const QString& words, int mode, const char* action, const QString& shot) {
    FindWords(mainButton, words);
    ASSERT_TRUE(Form().isVisible()) << words.toStdString();
    ASSERT_EQ(Form().FormMode(), mode);
    EXPECT_EQ(Form().SaveButton()->text(), action);
    Shot(shot);
  }
  // A field search as a person makes it: from the words box Tab to the field list, type the
  // field's name, click into the value box and type the value.
  void FieldSearchByKeys(const QString& field, const QString& value) {
    ActivateDialog();
    auto& words = Control<QLineEdit>("sfSearchPhrase");
    Click(words);
    QTest::keyClick(&words, Qt::Key_Tab);
    auto& list = Control<QComboBox>("cbFieldList");
    ASSERT_EQ(QApplication::focusWidget(), &list);
    QTest::keyClicks(&list, field);
    ASSERT_EQ(list.currentText(), field);
    ASSERT_NE(Dialog().ValueBox(), nullptr) << "a drop-down field offers its list";
    Click(*Dialog().ValueBox());
    QTest::keyClicks(QApplication::focusWidget(), value);
    EXPECT_EQ(Dialog().ValueBox()->currentText(), value);
  }
  // Under a window system: the control's centre and lower edge show its own window, not one in
  // front of it.
  static bool Reachable(QWidget& control) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return true;
    const QPoint centre = control.rect().center();
    for (QPoint at : {centre, QPoint(centre.x(), control.height() - 2)})
      if (QApplication::topLevelAt(control.mapToGlobal(at)) != control.window()) return false;
    return true;
  }
  find::TfrmWhichReport& Which() { return windows->frmWhichReport(); }
  find::TfrmFoundPictures& Tiles() { return windows->frmFoundPictures(); }
  // Several records found in an inventory with pictures: the Which Report window asks how to list
  // them, with Text List preset.
  void ChooseList(bool pictures) {
    ASSERT_TRUE(Which().isVisible());
    EXPECT_TRUE(Which().rbTextList.isChecked());
    Click(pictures ? Which().rbPictureList : Which().rbTextList);
    Click(Which().btnOK);
    EXPECT_FALSE(Which().isVisible());
  }
  std::vector<int> TileRecords() {
    std::vector<int> ids;
    for (const auto& tile : Tiles().Images())
      if (tile->isVisible()) ids.push_back(tile->RecordID());
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  int GridRows() { return Grid().Grid()->model()->rowCount(); }
  std::vector<QString> GridTitles() {
    std::vector<QString> titles;
    const auto* model = Grid().Grid()->model();
    int column = -1;
    for (int c = 0; c < model->columnCount(); ++c)
      if (model->headerData(c, Qt::Horizontal).toString() == "Title") column = c;
    for (int row = 0; row < model->rowCount() && column >= 0; ++row)
      titles.push_back(model->data(model->index(row, column)).toString());
    std::sort(titles.begin(), titles.end());
    return titles;
  }
  // Cancel on each window still open, the record form first, the Find dialog last.
  void CloseFinding() {
    if (Form().isVisible()) ClickCancel();
    if (Grid().isVisible()) QTest::mouseClick(&GridButton("btnCancel"), Qt::LeftButton);
    if (Tiles().isVisible()) Click(Tiles().btnClose);
    if (Dialog().isVisible()) Click("btnCancel");
    for (const char* button : {"btnAdd", "btnEdit", "btnView", "btnDelete", "btnReports"})
      EXPECT_TRUE(MainButtonEnabled(button)) << button << " after the finding windows closed";
  }

 public:
  void DesignCoinBox();
  void OpenCoinBox();
  void AddFiveCoins();
  void MakeIndex();
  void FindThreeWays();
  void EditAWordAway();
  void ViewPictures();
  void PrintOneAndAll();
  void DeleteARecordWithItsPictures();
  void BulkLoadThreePhotos();
  void DeleteTheInventory();

  // The inventory chooser from a menu item, the "Coin Box" row selected.
  void ChooseCoinBox(const char* menu, const char* item, const char* caption, const QString& shot);

 private:
  int shots_ = 0;
};

void FirstDay::DesignCoinBox() {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main()));
  EXPECT_EQ(Main().windowTitle(), "Pellworth Inventory");
  EXPECT_FALSE(MainButtonEnabled("btnAdd"));
  Shot("start");

  testsupport::ChooseMenu(Main(), "File", "Create", "mnuCreateBlank");
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form()));
  EXPECT_EQ(Main().windowTitle(), "Create an Inventory");
  auto named = [](const QString& name, const QString& length = {}) {
    return [=](TfrmCSetup& dialog) {
      testsupport::TypeOver(name);
      if (!length.isEmpty()) {
        testsupport::PressEnter();
        testsupport::TypeOver(length);
      }
      Click(dialog.btnSave());
    };
  };
  auto place = [this](const char* button, QPoint at, std::function<void(TfrmCSetup&)> setUp) {
    testsupport::PlaceAndSetUp(Main(), Form(), button, at, std::move(setUp));
  };
  place("btnText", {16, 16}, named("Title", "30"));
  place("btnMoney", {16, 80}, named("Value"));
  place("btnDate", {200, 80}, named("Bought"));
  testsupport::WhenModal<TfrmSetDLType>([](TfrmSetDLType& dialog) {
    Click(dialog.Item(2), {7, dialog.Item(2).height() / 2});  // the months
    Click(dialog.btnOK());
  });
  Click(*Main().Button("btnDropdown"));
  testsupport::WhenModal<TfrmCSetup>(named("Month", "12"));
  Click(Form(), {16, 144});
  place("btnMemo", {16, 208}, named("Notes"));
  place("btnPicture", {330, 16}, named("Photo"));
  EXPECT_EQ(Form().ElementList().size(), 15u);  // six elements, five labels, the picture's menu, two buttons
  EXPECT_TRUE(messages->MessagesShown().empty());
  Shot("design-placed");

  // The picture moves right with its label and its menu.
  testsupport::DragNamed(Form(), "Photo", {420, 16}, ekLabel);
  testsupport::DragNamed(Form(), "Photo", {420, 40});
  testsupport::DragNamed(Form(), "Photo", {420, 164}, ekPictureMenu);
  for (const auto& element : Form().ElementList())
    if (element->ElementName() == "Photo") {
      EXPECT_GE(element->Widget().x(), 416) << element->Kind();
    }
  Shot("design-arranged");

  messages->QueueAnswer(true);
  Click(*Form().SaveButton());
  TfrmSaveInventory& naming = windows->frmSaveInventory();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&naming));
  // Keys go to the focused field once the window system has made the dialog active.
  Click(naming.NameField());
  ASSERT_TRUE(QTest::qWaitFor([&naming] { return QApplication::focusWidget() == &naming.NameField(); }));
  testsupport::TypeOver("Coin Box");
  Shot("design-naming");
  Click(naming.SaveButton());
  EXPECT_FALSE(Form().isVisible());
  EXPECT_TRUE(messages->MessagesShown().empty());
  for (const char* file : {"Inventory.FF2", "InventoryDef.FF2", "Month.FF2", "Images.FF2", "Images"})
    EXPECT_TRUE(fs::exists(InventoryFolder() / file)) << file;
  EXPECT_TRUE(fs::exists(fs::path(root.Path()) / "Database" / "Templates" / "Coin Box" / "InventoryDef.FF2"));
}

void FirstDay::ChooseCoinBox(const char* menu, const char* item, const char* caption, const QString& shot) {
  testsupport::ChooseMenu(Main(), menu, nullptr, item);
  TfrmLoadInventory& chooser = windows->frmLoadInventory();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
  EXPECT_EQ(chooser.windowTitle(), caption);
  testsupport::ClickRow(chooser.FolderList(), "Coin Box");
  Shot(shot);
}

void FirstDay::OpenCoinBox() {
  ChooseCoinBox("File", "mnuOpen", "Open an Inventory", "open-chooser");
  ASSERT_FALSE(HasFatalFailure());
  TfrmLoadInventory& chooser = windows->frmLoadInventory();
  testsupport::ClickRow(chooser.FolderList(), "Coin Box", /*twice=*/true);
  EXPECT_FALSE(chooser.isVisible());
  EXPECT_EQ(Main().windowTitle(), "Coin Box");
  for (const char* button : {"btnAdd", "btnEdit", "btnView", "btnDelete", "btnReports"})
    EXPECT_TRUE(MainButtonEnabled(button)) << button;
  Shot("opened");
}

void FirstDay::AddFiveCoins() {
  StartAdding();
  EXPECT_EQ(Form().SaveButton()->text(), "Save");
  EXPECT_TRUE(Panel().btnAddImage.isEnabled());
  const Coin coins[] = {
      {"Roman denarius", "120.00", "03/15/24", "Mar", "Silver, found at the coin fair.", {0, 1}},
      {"Victorian penny", "4.50", "12/02/23", "Winter", "Copper, worn but readable.", {2, 3}},
      {"Morgan dollar", "45.00", "01/20/24", "Jan", "Silver dollar from 1921.", {}},
      {"Trade token", "2.00", "02/11/24", "Feb", "Copper token of a grocer.", {}},
      {"Gold sovereign", "300.00", "03/30/24", "Mar", "Shield back, 1872.", {}},
  };
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(coins[i].title);
    if (i == 1) messages->QueueAnswer(true);  // "Winter" is not one of the months
    AddCoin(coins[i]);
    if (i == 1) {
      ASSERT_EQ(messages->QuestionsAsked().size(), 2u);  // the design's save, then the list
      EXPECT_EQ(messages->QuestionsAsked()[1].title, "Add To List?");
      EXPECT_TRUE(Month().Items().contains("Winter"));
      Shot("add-record-with-pictures");
    }
    ClickAction();
    EXPECT_EQ(RecordCount(), i + 1);
  }
  EXPECT_TRUE(messages->MessagesShown().empty());
  for (const char* file : {"1_1.jpg", "1_2.jpg", "2_1.jpg", "2_2.jpg"}) EXPECT_TRUE(ImageFileExists(file)) << file;
  EXPECT_EQ(ImageFileCount(), 4);
  ClickCancel();
  EXPECT_FALSE(Form().isVisible());
}

void FirstDay::MakeIndex() {
  ClickMain("btnMake");
  EXPECT_TRUE(messages->ErrorsShown().empty());
  EXPECT_EQ(Search("sovereign"), std::vector<int>{5});
  Shot("index-made");
}

void FirstDay::FindThreeWays() {
  FindWords("btnView", "copper");
  Shot("find-which-list");
  ChooseList(true);
  ASSERT_TRUE(Tiles().isVisible());
  EXPECT_EQ(Tiles().windowTitle(), "Picture List for View");
  EXPECT_EQ(TileRecords(), (std::vector<int>{2, 4}));
  Shot("find-word-pictures");
  for (const auto& tile : Tiles().Images())
    if (tile->RecordID() == 2) QTest::mouseDClick(tile.get(), Qt::LeftButton);
  ASSERT_TRUE(windows->frmPicture().isVisible()) << "View mode opens the viewer on the record's first picture";
  EXPECT_EQ(Records().CurrentRecordID(), 2);
  Shot("find-word-picture-viewer");
  windows->frmPicture().close();
  CloseFinding();

  FindWords("btnView", "copper");
  ChooseList(false);
  ASSERT_TRUE(Grid().isVisible());
  EXPECT_EQ(GridTitles(), (std::vector<QString>{"Trade token", "Victorian penny"}));
  Shot("find-word-grid");
  DoubleClickRow(0);
  EXPECT_TRUE(Form().isVisible());
  EXPECT_EQ(Form().FormMode(), mdView);
  EXPECT_TRUE(Form().windowTitle().startsWith("Coin Box")) << Form().windowTitle().toStdString();
  Shot("find-word-record");
  CloseFinding();

  FindWords("btnView", "silv*");
  ChooseList(false);
  ASSERT_TRUE(Grid().isVisible());
  EXPECT_EQ(GridTitles(), (std::vector<QString>{"Morgan dollar", "Roman denarius"}));
  Shot("find-prefix-grid");
  CloseFinding();

  ClickMain("btnView");
  FieldSearchByKeys("Month", "Mar");
  Shot("find-field");
  Click("btnOK");
  ChooseList(false);
  ASSERT_TRUE(Grid().isVisible());
  EXPECT_EQ(GridRows(), 2);
  EXPECT_EQ(GridTitles(), (std::vector<QString>{"Gold sovereign", "Roman denarius"}));
  const auto* model = Grid().Grid()->model();
  EXPECT_EQ(model->data(model->index(1, 2)).toString(), "300.00");
  EXPECT_EQ(model->data(model->index(1, 3)).toString(), "03/30/2024") << "a date without a time of day";
  Shot("find-field-grid");
  CloseFinding();
}

void FirstDay::EditAWordAway() {
  FindWords("btnEdit", "token");
  ASSERT_TRUE(Form().isVisible());
  ASSERT_EQ(Form().FormMode(), mdEdit);
  EXPECT_EQ(Title().text(), "Trade token");
  Retype(Notes(), "Brass token of a grocer.");
  Shot("edit-record");
  ClickAction();
  EXPECT_TRUE(messages->MessagesShown().empty());
  CloseFinding();

  // Only the penny is copper now: one match opens the record itself.
  FindWords("btnView", "copper");
  EXPECT_FALSE(Grid().isVisible());
  ASSERT_TRUE(Form().isVisible());
  EXPECT_EQ(Records().CurrentRecordID(), 2);
  EXPECT_EQ(Title().text(), "Victorian penny");
  Shot("edit-word-gone");
  CloseFinding();
}

void FirstDay::ViewPictures() {
  FindWords("btnView", "denarius");
  ASSERT_TRUE(Form().isVisible());
  EXPECT_EQ(Records().CurrentRecordID(), 1);
  EXPECT_EQ(windows->Pictures().CurrentPictureSecID(), 1);
  ClickPanel(Panel().btnViewImage);
  ASSERT_TRUE(Viewer().isVisible());
  EXPECT_EQ(Viewer().windowTitle(), "Picture");
  EXPECT_FALSE(Viewer().iPicture.pixmap().isNull());
  Shot("viewer-first-picture");
  ClickPanel(Panel().btnNextImage);
  EXPECT_EQ(windows->Pictures().CurrentPictureSecID(), 2);
  EXPECT_FALSE(Panel().btnLastImage.isEnabled()) << "the second picture is the last";
  Shot("viewer-second-picture");
  QTest::mouseClick(&Viewer().btnClose, Qt::LeftButton);
  EXPECT_FALSE(Viewer().isVisible());
  CloseFinding();
}

void FirstDay::PrintOneAndAll() {
  ShowFound("btnReports", "denarius", mdReport, "Print", "report-record");
  ASSERT_FALSE(HasFatalFailure());
  const QString one = QString::fromStdString(root.Path() + "/one.pdf");
  messages->QueueAnswer(true);  // with its picture
  messages->QueuePrinter(one);
  ClickAction();
  const QString oneText = reports::testing::PdfText(one);
  EXPECT_TRUE(oneText.contains("Roman denarius")) << oneText.toStdString();
  EXPECT_FALSE(oneText.contains("Gold sovereign")) << oneText.toStdString();
  SavePrintedPage(one, "printed-record");

  const QString all = QString::fromStdString(root.Path() + "/all.pdf");
  messages->QueueAnswer(true);   // every record
  messages->QueueAnswer(false);  // without pictures
  messages->QueuePrinter(all);
  ActivateDialog();
  Click("btnAll");
  const QString allText = reports::testing::PdfText(all);
  for (const char* title : {"Roman denarius", "Victorian penny", "Morgan dollar", "Trade token", "Gold sovereign"})
    EXPECT_TRUE(allText.contains(title)) << title;
  EXPECT_EQ(messages->Unanswered(), 0);
  CloseFinding();
  Shot("printed");
}

void FirstDay::DeleteARecordWithItsPictures() {
  ShowFound("btnDelete", "penny", mdDelete, "Delete", "delete-record");
  ASSERT_FALSE(HasFatalFailure());
  messages->QueueAnswer(true);
  ClickAction();
  CloseFinding();
  EXPECT_EQ(RecordIDs(), (std::vector<int>{1, 3, 4, 5}));
  EXPECT_FALSE(ImageFileExists("2_1.jpg"));
  EXPECT_FALSE(ImageFileExists("2_2.jpg"));
  EXPECT_TRUE(ImageFileExists("1_1.jpg"));
  EXPECT_EQ(ImageFileCount(), 2);
}

void FirstDay::BulkLoadThreePhotos() {
  EXPECT_TRUE(MainButtonEnabled("btnBulkLoad"));
  messages->QueueFiles(QStringList{QString::fromStdString(PhotoPath(0)), QString::fromStdString(PhotoPath(1)),
                                   QString::fromStdString(PhotoPath(2))});
  testsupport::WhenModal<records::TfrmBulkLoadNote>([this](records::TfrmBulkLoadNote& note) {
    QTest::keyClicks(&note.sfNote, "Found in the attic");
    Shot("bulk-load-note");
    QTest::mouseClick(&note.btnOK, Qt::LeftButton);
  });
  ClickMain("btnBulkLoad");
  EXPECT_EQ(RecordIDs(), (std::vector<int>{1, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(ImageFileCount(), 5);
  EXPECT_EQ(Search("attic"), (std::vector<int>{6, 7, 8})) << "the note is in every new record";
  Shot("bulk-loaded");
}

void FirstDay::DeleteTheInventory() {
  CloseFinding();
  ChooseCoinBox("Delete", "mnuDeleteInventory", "Delete an Inventory", "delete-inventory");
  ASSERT_FALSE(HasFatalFailure());
  TfrmLoadInventory& chooser = windows->frmLoadInventory();
  messages->QueueAnswer(true);
  QTest::mouseClick(&chooser.OkButton(), Qt::LeftButton);
  EXPECT_EQ(messages->QuestionsAsked().back().title, "Delete Inventory?");
  EXPECT_FALSE(fs::exists(InventoryFolder()));
  EXPECT_EQ(testsupport::Row(chooser.FolderList(), "Coin Box"), nullptr);
  Shot("inventory-deleted");
  QTest::keyClick(&chooser, Qt::Key_Escape);
  EXPECT_FALSE(chooser.isVisible());
}

TEST_F(FirstDay, APersonDesignsKeepsFindsPrintsAndDeletesAnInventory) {
  using Step = void (FirstDay::*)();
  for (Step step :
       {&FirstDay::DesignCoinBox, &FirstDay::OpenCoinBox, &FirstDay::AddFiveCoins, &FirstDay::MakeIndex,
        &FirstDay::FindThreeWays, &FirstDay::EditAWordAway, &FirstDay::ViewPictures, &FirstDay::PrintOneAndAll,
        &FirstDay::DeleteARecordWithItsPictures, &FirstDay::BulkLoadThreePhotos, &FirstDay::DeleteTheInventory}) {
    (this->*step)();
    // A step that failed leaves the windows in a state the next cannot start from.
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(messages->Unanswered(), 0);
  EXPECT_TRUE(messages->ErrorsShown().empty());
}

}  // namespace
}  // namespace app
