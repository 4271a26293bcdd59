// Finding records in a large inventory with pictures, through the real windows, each as a median
// and a 99th percentile. 100 000 records; --quick 5 000; --large 1 000 000.
//
// Compared with a peer, the words typed to the first screen of rows (ID and the grid's columns,
// Title and Colour) in memory:
//  - ours: the Find dialog's "OK" (the word search, the Match table filled as the program fills it,
//    up to 1 000 rows, the which-list dialog asking for the list), then the first screen of rows
//    read from the Match table as the grid reads them;
//  - sqlite-fts5 (FtsPeer.h): the rows in a table with INTEGER PRIMARY KEY, an FTS5 index over the
//    text columns (detail=none) built after the load, WAL, synchronous=FULL, cache_size 10 MB, one
//    prepared statement: the first screen of matching rows, in ID order, joined with the table.
// Ours only: the grid shown (choosing "Text List" until the grid has painted), a word search with
// one match to the record form shown, a field search to the grid shown, and a page of thumbnail
// tiles drawn.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "FtsPeer.h"
#include "app/Windows.h"
#include "bench/support/BenchGallery.h"
#include "bench/support/BenchProgram.h"
#include "bench/support/BenchReport.h"
#include "find/FoundSetModel.h"
#include "imaging/PictureLoading.h"
#include "inventory/FormMode.h"

namespace {

using namespace designer;
using namespace inventory;
using bench::kColours;
using bench::Words;

constexpr const char* kInventory = "Gallery";
// Every kPictured-th record has this word in its title and a picture; one record has kRareWord.
constexpr const char* kCommonWord = "gallery";
constexpr const char* kRareWord = "zephyrine";
constexpr int kPictured = 50;
constexpr int kMatchLimit = 1000;

struct Sizes {
  int records;
  int runs;
};

// A thumbnail as the picture element stores it, made once from a real photo.
std::string StoredThumbnail(const std::string& photosFolder) {
  std::string photo;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(photosFolder, error))
    if (entry.path().extension() == ".jpg" && (photo.empty() || entry.path().string() < photo)) photo = entry.path();
  imaging::PictureTarget target(174, 116);
  if (photo.empty() || !imaging::LoadPictureFile(photo, target)) {
    std::fprintf(stderr, "bench_find: no photo in %s\n", photosFolder.c_str());
    std::exit(1);
  }
  const std::vector<uint8_t> jpeg = target.ThumbnailStream();
  return {jpeg.begin(), jpeg.end()};
}

// The records go straight into the tables in transactions, without index updates (the index is
// made afterwards in one run); the peer gets the same rows.
void Fill(inventory::InventoryDatabase& data, int records, const std::string& thumbnail, benchfind::FtsPeer& peer) {
  Words words(20240601);
  rb::TrbffTable& table = data.rbfftCurInventory;
  ff::TffTable& images = data.fftImages;
  table.SetIndexName("ID");
  table.Open();
  images.Open();
  table.SetUpdatesEnabled(false);
  peer.BeginFill();
  constexpr int kPerTransaction = 5000;
  for (int id = 1; id <= records; ++id) {
    if (id % kPerTransaction == 1) data.ffdbInventory.StartTransaction();
    benchfind::PeerRecord record{id, words.Phrase(3), kColours[static_cast<size_t>(id) % kColours.size()],
                                 words.Phrase(20)};
    if (id % kPictured == 0) record.title += std::string(" ") + kCommonWord;
    if (id == records / 2 + 1) record.title += std::string(" ") + kRareWord;
    table.Append();
    table.FieldByName("ID").SetAsInteger(id);
    table.FieldByName("Title").SetAsString(record.title);
    table.FieldByName("Colour").SetAsString(record.colour);
    table.FieldByName("Price").SetAsCurrency((id % 1000) * 0.37);
    table.FieldByName("Notes").SetAsString(record.notes);
    table.Post();
    if (id % kPictured == 0) {
      images.Append();
      images.FieldByName("ID").SetAsInteger(id);
      images.FieldByName("SecID").SetAsInteger(1);
      images.FieldByName("GraphicType").SetAsString(".jpg");
      images.FieldByName("Thumbnail").SetAsString(thumbnail);
      images.Post();
    }
    peer.Add(record);
    if (id % kPerTransaction == 0 || id == records) data.ffdbInventory.Commit();
  }
  peer.EndFill();
  table.SetUpdatesEnabled(true);
  images.Close();
  table.Close();
}

struct Times {
  double median;
  double p99;
};

Times Summarise(std::vector<double> seconds) {
  std::sort(seconds.begin(), seconds.end());
  auto at = [&](double share) {
    const size_t rank = static_cast<size_t>(std::ceil(share * static_cast<double>(seconds.size())));
    return seconds[std::clamp<size_t>(rank, 1, seconds.size()) - 1] * 1000;
  };
  return {at(0.5), at(0.99)};
}

// Runs prepare, then times action, `runs` times.
std::vector<double> Time(int runs, const std::function<void()>& prepare, const std::function<void()>& action) {
  std::vector<double> seconds;
  for (int i = 0; i < runs; ++i) {
    prepare();
    bench::Stopwatch clock;
    action();
    seconds.push_back(clock.Seconds());
  }
  return seconds;
}

void Report(const std::string& figure, const std::vector<double>& seconds) {
  const Times times = Summarise(seconds);
  bench::ReportFigure(figure + " median", times.median, "ms");
  bench::ReportFigure(figure + " p99", times.p99, "ms");
}

void Compare(const std::string& figure, const std::vector<double>& ours, const std::vector<double>& peer) {
  const Times a = Summarise(ours);
  const Times b = Summarise(peer);
  bench::ReportComparison(figure + " median", a.median, "sqlite-fts5", b.median, "ms", bench::Better::kLower);
  bench::ReportComparison(figure + " p99", a.p99, "sqlite-fts5", b.p99, "ms", bench::Better::kLower);
}

void Fail(const char* what) {
  std::fprintf(stderr, "bench_find: %s\n", what);
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  const bench::BenchOptions options = bench::ParseOptions(argc, argv);
  bench::BenchProgram program(argc, argv, "find");

  const Sizes sizes = options.quick ? Sizes{5000, 10} : options.large ? Sizes{1000000, 20} : Sizes{100000, 30};
  const std::string label = " (" + std::to_string(sizes.records) + " records)";

  app::AppWindows& windows = program.Windows();
  inventory::InventoryDatabase& data = program.Data();
  TfrmInventory& form = windows.frmInventory();
  if (!program.OpenNewInventory(kInventory, bench::GalleryDesign())) Fail("the inventory could not be made");

  benchfind::FtsPeer peer(program.Root() + "/peer.sqlite");
  bench::Stopwatch clock;
  Fill(data, sizes.records, StoredThumbnail(options.photosFolder), peer);
  windows.RecordForm().RebuildWordIndex();
  bench::ReportFigure("fill inventory and make its word index" + label, clock.Seconds(), "s");

  find::TfrmFind& dialog = windows.frmFind();
  find::TfrmWhichReport& which = windows.frmWhichReport();
  find::TfrmGridReport& grid = windows.frmGridReport();
  find::TfrmFoundPictures& tiles = windows.frmFoundPictures();
  auto* phrase = dialog.findChild<QLineEdit*>("sfSearchPhrase");
  auto* fields = dialog.findChild<QComboBox*>("cbFieldList");
  auto* value = dialog.findChild<QLineEdit*>("pfFind");
  auto* ok = dialog.findChild<QPushButton*>("btnOK");
  auto* gridCancel = grid.findChild<QPushButton*>("btnCancel");
  windows.frmMain().show();
  windows.RecordForm().FindDialog().OpenFind(mdView);

  // "Text List" in the which-list dialog, until the grid has painted its rows.
  auto showGrid = [&] {
    if (!which.isVisible()) Fail("the which-list dialog did not come");
    which.rbTextList.setChecked(true);
    which.btnOK.click();
    if (!grid.isVisible() || grid.Grid()->model()->rowCount() == 0) Fail("the grid did not come");
    grid.repaint();
  };
  auto toGrid = [&] {
    ok->click();
    showGrid();
  };
  auto closeGrid = [&] {
    if (grid.isVisible()) gridCancel->click();
  };
  auto wordSearch = [&](const char* words) {
    return [&, words] {
      closeGrid();
      phrase->setText(words);
    };
  };

  // The rows of the grid's first screen, as the grid shows them once.
  wordSearch(kCommonWord)();
  toGrid();
  const int screenRows = std::max(1, grid.Grid()->viewport()->height() / grid.Grid()->rowHeight(0));
  closeGrid();

  // The first screen of rows from the Match table, as the grid reads each cell.
  std::vector<benchfind::PeerRow> rows;
  auto readScreen = [&] {
    ff::TffTable& match = data.fftMatch;
    rows.clear();
    match.First();
    for (int i = 0; i < screenRows && !match.Eof(); ++i, match.Next())
      rows.push_back({match.FieldByName("ID").AsInteger(), match.FieldByName("Title").AsString(),
                      match.FieldByName("Colour").AsString()});
  };
  std::vector<double> many, drawn;
  for (int i = 0; i < sizes.runs; ++i) {
    wordSearch(kCommonWord)();
    bench::Stopwatch ourClock;
    ok->click();
    readScreen();
    many.push_back(ourClock.Seconds());
    ourClock.Restart();
    showGrid();
    drawn.push_back(ourClock.Seconds());
  }
  if (grid.Model()->TotalRows() < std::min(kMatchLimit, sizes.records / kPictured)) Fail("too few matches");
  std::vector<double> peerMany;
  std::vector<benchfind::PeerRow> peerRows;
  for (int i = 0; i < sizes.runs; ++i) {
    bench::Stopwatch peerClock;
    peerRows = peer.Fetch(kCommonWord, screenRows);
    peerMany.push_back(peerClock.Seconds());
  }
  auto same = [](const benchfind::PeerRow& a, const benchfind::PeerRow& b) {
    return a.id == b.id && a.title == b.title && a.colour == b.colour;
  };
  if (rows.size() != peerRows.size() || !std::equal(rows.begin(), rows.end(), peerRows.begin(), same))
    Fail("the first screens differ");
  const std::string matches = std::to_string(sizes.records / kPictured) + " matches";
  Compare("word search, " + matches + ", words to first screen of " + std::to_string(screenRows) + " rows" + label,
          many, peerMany);
  Report("word search, " + matches + ", which-list choice to grid shown" + label, drawn);
  const std::vector<double> one = Time(sizes.runs, wordSearch(kRareWord), [&] {
    ok->click();
    if (!form.isVisible() || windows.RecordForm().CurrentRecordID() != sizes.records / 2 + 1) Fail("no record shown");
    form.repaint();
  });
  Report("word search, one match, OK to record shown" + label, one);

  // Colour contains "och": one record in twelve.
  const std::vector<double> field = Time(
      sizes.runs,
      [&] {
        closeGrid();
        phrase->clear();
        fields->setCurrentIndex(fields->findText("Colour"));
        if (QComboBox* box = dialog.ValueBox())
          box->setEditText("och");
        else
          value->setText("och");
      },
      toGrid);
  Report("field search, Colour contains och, OK to grid shown" + label, field);
  closeGrid();

  // A page of 54 tiles from the stored thumbnails: the first page, then Next.
  phrase->setText(kCommonWord);
  std::vector<double> firstPage, nextPage;
  for (int i = 0; i < sizes.runs; ++i) {
    ok->click();
    which.rbPictureList.setChecked(true);
    bench::Stopwatch pageClock;
    which.btnOK.click();
    tiles.repaint();
    firstPage.push_back(pageClock.Seconds());
    if (tiles.Images().empty() || tiles.Images().front()->RecordID() != kPictured) Fail("no tiles");
    pageClock.Restart();
    tiles.btnNext.click();
    tiles.repaint();
    nextPage.push_back(pageClock.Seconds());
    tiles.btnClose.click();
  }
  Report("picture list, first page of " + std::to_string(tiles.Tiles().rows * find::kTilesPerRow) + " tiles" + label,
         firstPage);
  Report("picture list, Next page" + label, nextPage);
  bench::ReportFigure("peak memory" + label, static_cast<double>(bench::PeakMemoryKb()), "KB");

  return program.ExitStatus();
}
