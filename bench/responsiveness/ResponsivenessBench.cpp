// Whether the program keeps answering while it works: the real windows, offscreen, over a large
// inventory with pictures, and for each long step a person starts, the longest time the event loop
// went without processing events (a person's click or a repaint waits that long at worst). Steps:
// Make, a field search, a word search matching most records, opening the grid and going to its
// last row, a page of thumbnails, deleting the lowest record, a bulk load of 200 photos and
// printing 1 000 records to a PDF file. 100 000 records; --quick 10 000; --large 1 000 000.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/Main.h"
#include "app/Windows.h"
#include "bench/responsiveness/EventLoopGaps.h"
#include "bench/support/BenchGallery.h"
#include "bench/support/BenchProgram.h"
#include "bench/support/BenchReport.h"
#include "bench/support/BulkLoadNoteAnswer.h"
#include "bench/support/PeerProgram.h"
#include "designer/InventoryButton.h"
#include "find/FoundSetModel.h"
#include "imaging/PictureLoading.h"
#include "inventory/FormMode.h"

namespace {

using namespace designer;
using namespace inventory;
using bench::kColours;
using bench::Words;

constexpr const char* kInventory = "Collection";
// Nine records in ten have kCommonWord in their title; kFolioWord is in 1 000 records spread over
// the whole range, and those have a picture.
constexpr const char* kCommonWord = "piece";
constexpr const char* kFolioWord = "folio";
// The fill spaces these evenly, so the number of records has to be a multiple of this for the
// count to come out exactly; the print step checks it.
constexpr int kFolios = 1000;
// Both the most photos taken from the folder and the number of files given to the bulk load.
constexpr int kBulkPhotos = 200;

// Does not return, so the steps after a call can rely on what was checked.
void Fail(const std::string& what) {
  std::fprintf(stderr, "bench_responsiveness: %s\n", what.c_str());
  std::exit(1);
}

// One thumbnail, made from the first photo, serves every record with a picture. The empty list is
// tested first because front() needs an element. The returned string carries raw JPEG bytes, zeros
// included, not text.
std::string StoredThumbnail(const std::vector<std::string>& photos) {
  imaging::PictureTarget target(174, 116);
  if (photos.empty() || !imaging::LoadPictureFile(photos.front(), target)) Fail("no photo to make a thumbnail of");
  const std::vector<uint8_t> jpeg = target.ThumbnailStream();
  return {jpeg.begin(), jpeg.end()};
}

// The records go straight into the tables, without index updates: the Make step indexes them.
void Fill(inventory::InventoryDatabase& data, int records, const std::string& thumbnail) {
  Words words(20241218);
  rb::TrbffTable& table = data.rbfftCurInventory;
  ff::TffTable& images = data.fftImages;
  table.SetIndexName("ID");
  table.Open();
  images.Open();
  table.SetUpdatesEnabled(false);
  constexpr int kPerTransaction = 5000;
  // Every 100th record of 100 000, every 10th of 10 000 and every 1 000th of 1 000 000. With fewer
  // than kFolios records this would be 0 and the modulo below would divide by zero.
  const int folioEvery = records / kFolios;
  for (int id = 1; id <= records; ++id) {
    if (id % kPerTransaction == 1) data.ffdbInventory.StartTransaction();
    std::string title = words.Phrase(3);
    // The IDs left out are the multiples of ten. The folio records are multiples of ten at all
    // three sizes, so no title gets both words from here.
    if (id % 10 != 0) title += std::string(" ") + kCommonWord;
    const bool folio = id % folioEvery == 0;
    if (folio) title += std::string(" ") + kFolioWord;
    table.Append();
    table.FieldByName("ID").SetAsInteger(id);
    table.FieldByName("Title").SetAsString(title);
    table.FieldByName("Colour").SetAsString(kColours[static_cast<size_t>(id) % kColours.size()]);
    table.FieldByName("Price").SetAsCurrency((id % 1000) * 0.37);
    table.FieldByName("Notes").SetAsString(words.Phrase(20));
    table.Post();
    // The picture row is tied to its record by the ID and goes into the same transaction. Only the
    // thumbnail is stored, no full-size picture.
    if (folio) {
      images.Append();
      images.FieldByName("ID").SetAsInteger(id);
      images.FieldByName("SecID").SetAsInteger(1);
      images.FieldByName("GraphicType").SetAsString(".jpg");
      images.FieldByName("Thumbnail").SetAsString(thumbnail);
      images.Post();
    }
    if (id % kPerTransaction == 0 || id == records) data.ffdbInventory.Commit();
  }
  table.SetUpdatesEnabled(true);
  images.Close();
  table.Close();
}

// Works the windows through their own controls, as a person would. Its methods split the
// preparation from the action, so that main can put just the action inside Measure. The windows
// belong to AppWindows; this class only refers to them, and main reaches some of them directly.
class Steps {
 public:
  Steps(app::AppWindows& windows, int records)
      : windows_(windows),
        dialog_(windows_.frmFind()),
        which_(windows_.frmWhichReport()),
        grid_(windows_.frmGridReport()),
        tiles_(windows_.frmFoundPictures()),
        label_(" (" + std::to_string(records) + " records)") {}

  // Runs step while the gaps are watched and reports the longest.
  void Measure(const std::string& name, const std::function<void()>& step) {
    // There is one gap watcher for all steps, and Start clears its figure, so calls to Measure
    // must not be nested.
    gaps_.Start();
    bench::Stopwatch clock;
    step();
    // Both figures are taken before anything is printed, so the output is not counted. The gap is
    // the longest wait within the step, the time its whole length: a long step with a short gap
    // kept answering.
    const double seconds = clock.Seconds();
    const double longest = gaps_.Stop();
    bench::ReportFigure("longest event-loop gap, " + name + label_, longest, "ms");
    std::fprintf(stdout, "  (%s took %.0f ms)\n", name.c_str(), seconds * 1000);
    // Shows the line before the next step, which may take long.
    std::fflush(stdout);
  }

  // The page is turned first so that the button is on view when clicked. The enabled test looks at
  // the button and its parents below the window, not at the window itself. Without it, a click on
  // a disabled button would do nothing and be reported as a very fast step.
  void ClickMain(const char* name, int page) {
    app::TfrmMain& main = windows_.frmMain();
    main.nbMainMenu()->setCurrentIndex(page);
    QPushButton* button = main.Button(name);
    if (!button->isEnabledTo(button->window())) Fail(std::string(name) + " is not enabled");
    QTest::mouseClick(button, Qt::LeftButton);
  }
  void OpenFind() { ClickMain("btnView", app::TfrmMain::kPageOpen); }
  // Only types the phrase; the search starts with ClickOK, which can then be measured alone.
  void WordSearch(const char* words) {
    OpenFind();
    dialog_.findChild<QLineEdit*>("sfSearchPhrase")->setText(words);
  }
  // Clears the phrase an earlier word search may have left. The field is chosen before ValueBox is
  // asked, and where there is no box the value goes into the plain edit line.
  void FieldSearch(const char* field, const char* value) {
    OpenFind();
    dialog_.findChild<QLineEdit*>("sfSearchPhrase")->clear();
    auto* fields = dialog_.findChild<QComboBox*>("cbFieldList");
    fields->setCurrentIndex(fields->findText(field));
    if (QComboBox* box = dialog_.ValueBox())
      box->setEditText(value);
    else
      dialog_.findChild<QLineEdit*>("pfFind")->setText(value);
  }
  // The dialog is looked for as soon as the click returns, so the search has to be finished within
  // the click.
  void ClickOK() {
    QTest::mouseClick(dialog_.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    if (!which_.isVisible()) Fail("the which-list dialog did not come");
  }
  void ToGrid() {
    which_.rbTextList.setChecked(true);
    which_.btnOK.click();
    if (!grid_.isVisible() || grid_.Grid()->model()->rowCount() == 0) Fail("the grid did not come");
    // repaint draws at once, where update would only ask for it later, so the drawing falls inside
    // the measured step.
    grid_.repaint();
  }
  // Ctrl+End until the grid's current row is the found set's last; the time it took.
  double ToLastRow() {
    // Each press goes to the last row the view has at that moment, which may be short of the
    // total, hence the loop. With no current row, row() is -1 and at least one press is made
    // unless the total is 0. The limit on presses ends a run that makes no progress.
    QTableView& view = *grid_.Grid();
    const int64_t total = grid_.Model()->TotalRows();
    bench::Stopwatch clock;
    view.setFocus();
    for (int64_t presses = 0; view.currentIndex().row() + 1 < total; ++presses) {
      if (presses > total) Fail("the grid never reached its last row");
      QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
      // Lets waiting events through between presses. The gap timer gets its turn here too, so the
      // longest gap reflects single presses and not the whole way down.
      QCoreApplication::processEvents();
    }
    view.repaint();
    return clock.Seconds();
  }
  // Returns to the main window from whatever a step left open. Each window is closed only if
  // visible, so this can be called at any time, also before the first step. The lists go before
  // the find dialog they were reached from.
  void CloseAll() {
    if (grid_.isVisible()) grid_.findChild<QPushButton*>("btnCancel")->click();
    if (which_.isVisible()) which_.btnCancel.click();
    if (tiles_.isVisible()) tiles_.btnClose.click();
    if (dialog_.isVisible()) dialog_.findChild<QPushButton*>("btnCancel")->click();
    TfrmInventory& form = windows_.frmInventory();
    if (form.isVisible()) QTest::mouseClick(form.CancelButton(), Qt::LeftButton);
    windows_.frmMain().ShowOpenState();
  }

  // Must stay ahead of the references below: members are initialised in the order of declaration,
  // and the constructor takes the others from this one.
  app::AppWindows& windows_;
  find::TfrmFind& dialog_;
  find::TfrmWhichReport& which_;
  find::TfrmGridReport& grid_;
  find::TfrmFoundPictures& tiles_;
  std::string label_;
  bench::EventLoopGaps gaps_;
};

}  // namespace

int main(int argc, char** argv) {
  const bench::BenchOptions options = bench::ParseOptions(argc, argv);
  bench::BenchProgram program(argc, argv, "responsiveness");
  const int records = options.quick ? 10000 : options.large ? 1000000 : 100000;
  const std::vector<std::string> photos = bench::PictureFiles(options.photosFolder, kBulkPhotos);
  if (photos.empty()) Fail("no photos in " + options.photosFolder);

  app::AppWindows& windows = program.Windows();
  inventory::InventoryDatabase& data = program.Data();
  if (!program.OpenNewInventory(kInventory, bench::GalleryDesign())) Fail("the inventory could not be made");
  windows.frmMain().show();
  Steps steps(windows, records);
  steps.CloseAll();

  bench::Stopwatch clock;
  Fill(data, records, StoredThumbnail(photos));
  std::fprintf(stdout, "  (filled %d records in %.1f s)\n", records, clock.Seconds());

  // Has to come before the searches, since the fill added its rows without indexing them.
  steps.Measure("Make", [&] { steps.ClickMain("btnMake", app::TfrmMain::kPageMaintenance); });

  // Filling in the dialog stays outside Measure; only the click on OK is watched.
  steps.FieldSearch("Colour", "e");
  steps.Measure("field search, Colour contains e", [&] { steps.ClickOK(); });
  double lastRowSeconds = 0;
  steps.Measure("grid opened and moved to its last row", [&] {
    steps.ToGrid();
    lastRowSeconds = steps.ToLastRow();
  });
  // The step above gives the longest single wait; this is the whole time the person needs to get
  // to the bottom.
  bench::ReportFigure("time from the grid's first row to its last" + std::string(" (") +
                          std::to_string(steps.grid_.Model()->TotalRows()) + " rows)",
                      lastRowSeconds * 1000, "ms");
  steps.CloseAll();

  // With 100 000 records this matches 90 000 titles.
  steps.WordSearch(kCommonWord);
  steps.Measure("word search matching 9 records in 10", [&] { steps.ClickOK(); });
  steps.CloseAll();

  // The folio records are the ones with a picture, so this found set gives the tiles something to
  // show. The search itself is not measured here.
  steps.WordSearch(kFolioWord);
  steps.ClickOK();
  steps.which_.rbPictureList.setChecked(true);
  steps.Measure("a page of thumbnails", [&] {
    steps.which_.btnOK.click();
    steps.tiles_.repaint();
  });
  // An empty page would otherwise pass as a quick one.
  if (steps.tiles_.Images().empty()) Fail("no tiles were shown");
  steps.CloseAll();

  steps.WordSearch(kFolioWord);
  steps.ClickOK();
  steps.ToGrid();
  // Keeps the step's name true: the print must cover exactly the records the fill marked.
  if (steps.grid_.Model()->TotalRows() != kFolios) Fail("the print's found set is not 1 000 records");
  const QString pdf = QString::fromStdString(program.Root() + "/folios.pdf");
  platform::ScriptedMessageService& messages = program.Messages();
  // Queued before the click, because the printer is asked for while the step runs.
  messages.QueuePrinter(pdf);
  steps.Measure("printing 1 000 records to PDF",
                [&] { QTest::mouseClick(steps.grid_.findChild<QPushButton*>("btnPrint"), Qt::LeftButton); });
  if (!QFile::exists(pdf)) Fail("nothing was printed");
  steps.CloseAll();

  // Showing the record is preparation. In this mode the Save button carries out the deletion, so
  // only that click is measured, with the answer to its question queued beforehand.
  if (!windows.RecordForm().ShowRecord(1, mdDelete)) Fail("the lowest record could not be shown");
  messages.QueueAnswer(true);
  steps.Measure("deleting the lowest record",
                [&] { QTest::mouseClick(windows.frmInventory().SaveButton(), Qt::LeftButton); });
  steps.CloseAll();

  QStringList files;
  // Starts again from the first photo when the folder holds fewer than 200: with 30 photos, file
  // 30 is photo 0 again, and the 200 files make six full rounds and 20 more.
  for (int i = 0; i < kBulkPhotos; ++i) files << QString::fromStdString(photos[static_cast<size_t>(i) % photos.size()]);
  messages.QueueFiles(files);
  // Arranged ahead of the click, since the note form comes up while the measured step is running.
  bench::AcceptNoteWhenShown(windows.frmBulkLoadNote(), "Bench photos");
  steps.Measure("bulk load of 200 photos", [&] { steps.ClickMain("btnBulkLoad", app::TfrmMain::kPageMaintenance); });
  steps.CloseAll();

  for (const QString& text : messages.MessagesShown()) std::fprintf(stdout, "  (message: %s)\n", qPrintable(text));
  for (const QString& text : messages.ErrorsShown()) std::fprintf(stderr, "error: %s\n", qPrintable(text));
  // An error shown by the program at any step makes the run fail, even though the figures have
  // been printed.
  return messages.ErrorsShown().empty() ? 0 : 1;
}
