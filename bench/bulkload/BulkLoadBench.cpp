// Bulk load: the photos of a folder loaded into a new inventory, in pictures per second, processor
// time and peak memory, in the same run. --quick loads a few photos.
//
// Ours: the program's bulk-load path, offscreen (thumbnails rendered ahead on one thread per core,
//   each file copied into the Images folder, its Images row, record and word index entries
//   committed), default MaxRAM (10 MB).
// Peer: the part of that work tools can do: vipsthumbnail -s 174x116 to JPEG Q=85 (the same
//   thumbnails), the files split over one process per core run together, then one cp of every
//   file. Its peak memory is that of the largest process. Both sides start from a warm file cache.
#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Windows.h"
#include "bench/support/BenchReport.h"
#include "bench/support/BulkLoadNoteAnswer.h"
#include "bench/support/PeerProgram.h"
#include "inventory/FormMode.h"
#include "inventory/InventoryCatalogue.h"
#include "platform/PendingEvents.h"
#include "platform/ProgramFolder.h"
#include "platform/QtUserMessages.h"
#include "platform/ScriptedMessageService.h"
#include "tests/support/DesignBuilder.h"

namespace {

using namespace designer;
using namespace inventory;

constexpr const char* kInventory = "Photos";
// The record form's picture display.
constexpr int kThumbWidth = 174;
constexpr int kThumbHeight = 116;

DesignModel PhotoDesign() {
  testsupport::DesignBuilder builder;
  builder.Add(ekText, "Title", 40, 16, 16, 340, 21)
      .Add(ekMemo, "Notes", 0, 16, 62, 340, 89)
      .Add(ekDate, "Taken", 0, 16, 170, 104, 24)
      .Add(ekPicture, "Photo", 0, 380, 16, 174, 116);
  return builder.Finish(500, 260);
}

// Reads every file once, so both sides start from a warm file cache.
void WarmUp(const std::vector<std::string>& files) {
  std::vector<char> buffer(1 << 20);
  for (const std::string& file : files) {
    std::ifstream in(file, std::ios::binary);
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()))) {
    }
  }
}

// vipsthumbnail making the thumbnails, then cp copying the files: the peer's two runs added up.
bench::PeerRun RunPeer(const std::vector<std::string>& files, const std::string& folder) {
  std::vector<std::vector<std::string>> thumbnails;
  for (const std::vector<std::string>& group :
       bench::SplitFiles(files, std::max(1u, std::thread::hardware_concurrency()))) {
    std::vector<std::string> args = {bench::FindProgram("vipsthumbnail"), "-s",
                                     std::to_string(kThumbWidth) + "x" + std::to_string(kThumbHeight), "-o",
                                     folder + "/%s.jpg[Q=85]"};
    args.insert(args.end(), group.begin(), group.end());
    thumbnails.push_back(std::move(args));
  }
  std::vector<std::string> copies = {bench::FindProgram("cp")};
  copies.insert(copies.end(), files.begin(), files.end());
  copies.push_back(folder);
  const bench::PeerRun made = bench::RunProgramsTogether(std::move(thumbnails));
  const bench::PeerRun copied = bench::RunProgram(std::move(copies));
  bench::PeerRun both;
  both.ran = made.ran && copied.ran;
  both.seconds = made.seconds + copied.seconds;
  both.cpuSeconds = made.cpuSeconds + copied.cpuSeconds;
  both.peakKb = std::max(made.peakKb, copied.peakKb);
  return both;
}

}  // namespace

int main(int argc, char** argv) {
  const bench::BenchOptions options = bench::ParseOptions(argc, argv);
  const std::vector<std::string> files = bench::PictureFiles(options.photosFolder, options.quick ? 4 : 100000);
  if (files.empty()) {
    std::fprintf(stderr, "bench_bulkload: no pictures in %s\n", options.photosFolder.c_str());
    return 1;
  }
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  platform::SetPendingEventsHandler([] { QCoreApplication::processEvents(); });
  platform::ScopedScriptedMessages messages;

  bench::ScratchFolder root("bulkload");
  platform::ProgramFolder::EnsureLayout(root.Path(), nullptr);
  app::MainWindowOptions mainOptions;
  mainOptions.programFolder = root.Path();
  mainOptions.screenDpi = 96;
  app::AppWindows windows(mainOptions);
  inventory::InventoryCatalogue catalogue(windows.frmMain().Data(), platform::QtUserMessages());
  if (catalogue.SaveDesignAsInventory(kInventory, PhotoDesign()) != inventory::SaveOutcome::Saved ||
      !windows.frmInventory().OpenInventory(kInventory, mdEdit)) {
    std::fprintf(stderr, "bench_bulkload: the inventory could not be made\n");
    return 1;
  }
  WarmUp(files);
  const double pictures = static_cast<double>(files.size());
  const int64_t startKb = bench::PeakMemoryKb();

  QStringList paths;
  for (const std::string& file : files) paths << QString::fromStdString(file);
  messages->QueueFiles(paths);
  bench::AcceptNoteWhenShown(windows.frmBulkLoadNote(), "Plasma wallpapers");
  const double cpuBefore = bench::ProcessCpuSeconds();
  bench::Stopwatch clock;
  const int stored = windows.BulkLoad().Run();
  const double seconds = clock.Seconds();
  const double cpuSeconds = bench::ProcessCpuSeconds() - cpuBefore;
  if (stored != static_cast<int>(files.size()) || !messages->MessagesShown().empty() ||
      !messages->ErrorsShown().empty()) {
    std::fprintf(stderr, "bench_bulkload: %d of %zu pictures loaded\n", stored, files.size());
    for (const QString& text : messages->MessagesShown()) std::fprintf(stderr, "  %s\n", qPrintable(text));
    for (const QString& text : messages->ErrorsShown()) std::fprintf(stderr, "  %s\n", qPrintable(text));
    return 1;
  }
  const double ourPeakMb = static_cast<double>(bench::PeakMemoryKb()) / 1024;
  const double growthMb = static_cast<double>(bench::PeakMemoryKb() - startKb) / 1024;

  bench::ScratchFolder theirs("bulkload-peer");
  const bench::PeerRun peer = RunPeer(files, theirs.Path());
  const std::string figure = "bulk load " + std::to_string(files.size()) + " photos";
  if (peer.ran) {
    bench::ReportComparison(figure, pictures / seconds, "vipsthumbnail-per-core+cp", pictures / peer.seconds,
                            "pictures/s", bench::Better::kHigher);
    // Less swayed than the wall time by other work on the machine.
    bench::ReportComparison("processor time per photo", cpuSeconds * 1000 / pictures, "vipsthumbnail-per-core+cp",
                            peer.cpuSeconds * 1000 / pictures, "ms", bench::Better::kLower);
    bench::ReportComparison("peak memory", ourPeakMb, "vipsthumbnail-per-core+cp",
                            static_cast<double>(peer.peakKb) / 1024, "MB", bench::Better::kLower);
  } else {
    bench::ReportFigure(figure, pictures / seconds, "pictures/s");
    bench::ReportFigure("processor time per photo", cpuSeconds * 1000 / pictures, "ms");
    bench::ReportFigure("peak memory", ourPeakMb, "MB");
  }
  bench::ReportFigure("memory growth during the load", growthMb, "MB");
  return 0;
}
