// Bulk thumbnailing: 174 x 116 thumbnails of every photo in a folder (bulk load's work), in
// pictures per second and peak memory, against vipsthumbnail doing the same files in the same run.
//
// Ours: LoadPictureFile into a 174 x 116 target (decoding scaled down where the format allows,
//   area-averaging, JPEG quality 85) and the JPEG written to a file, once on one thread and once
//   with the files spread over a pool of one thread per core.
// vipsthumbnail: -s 174x116 (shrink-on-load, its default resampling), output JPEG Q=85, the files
//   split over one process per core run together, as xargs -P would; its peak memory is that of
//   the largest of them. Both sides start from a warm file cache.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/BenchReport.h"
#include "bench/support/PeerProgram.h"
#include "imaging/PictureLoading.h"
#include "imaging/Thumbnail.h"

namespace {

constexpr int kThumbWidth = 174;
constexpr int kThumbHeight = 116;

// Thumbnails every file `rounds` times on `threads` threads; returns false on any failure.
bool ThumbnailAll(const std::vector<std::string>& files, int rounds, unsigned threads, const std::string& outFolder) {
  const size_t total = files.size() * static_cast<size_t>(rounds);
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  auto work = [&] {
    for (size_t i = next++; i < total; i = next++) {
      const std::string& file = files[i % files.size()];
      imaging::PictureTarget target(kThumbWidth, kThumbHeight);
      imaging::PictureResult result = imaging::LoadPictureFile(file, target);
      if (!result) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), result.detail.c_str());
        failed = true;
        continue;
      }
      std::ofstream out(outFolder + "/" + std::to_string(i % files.size()) + ".jpg", std::ios::binary);
      out.write(reinterpret_cast<const char*>(target.Jpeg().data()),
                static_cast<std::streamsize>(target.Jpeg().size()));
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  return !failed;
}

bench::PeerRun RunVipsThumbnail(const std::vector<std::string>& files, int rounds, unsigned processes,
                                const std::string& outFolder) {
  std::vector<std::vector<std::string>> commands;
  for (const std::vector<std::string>& group : bench::SplitFiles(files, processes)) {
    std::vector<std::string> args = {bench::FindProgram("vipsthumbnail"), "-s",
                                     std::to_string(kThumbWidth) + "x" + std::to_string(kThumbHeight), "-o",
                                     outFolder + "/%s.jpg[Q=85]"};
    for (int r = 0; r < rounds; ++r) args.insert(args.end(), group.begin(), group.end());
    commands.push_back(std::move(args));
  }
  return bench::RunProgramsTogether(std::move(commands));
}

}  // namespace

int main(int argc, char** argv) {
  bench::BenchOptions options = bench::ParseOptions(argc, argv);
  const std::vector<std::string> files = bench::PictureFiles(options.photosFolder, options.quick ? 6 : 100000);
  if (files.empty()) {
    std::fprintf(stderr, "no pictures in %s\n", options.photosFolder.c_str());
    return 1;
  }
  const int rounds = options.quick ? 1 : 3;
  const double pictures = static_cast<double>(files.size()) * rounds;
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());

  bench::ScratchFolder ours("thumbs");
  ThumbnailAll(files, 1, cores, ours.Path());  // warm the file cache for both sides

  bench::Stopwatch clock;
  if (!ThumbnailAll(files, rounds, 1, ours.Path())) return 1;
  const double oneThread = pictures / clock.Seconds();
  clock.Restart();
  if (!ThumbnailAll(files, rounds, cores, ours.Path())) return 1;
  const double pooled = pictures / clock.Seconds();
  const double ourPeakMb = static_cast<double>(bench::PeakMemoryKb()) / 1024;

  bench::ScratchFolder theirs("vips");
  const bench::PeerRun peer = RunVipsThumbnail(files, rounds, cores, theirs.Path());
  bench::ReportFigure("thumbnails 174x116, one thread", oneThread, "pictures/s");
  if (peer.ran) {
    bench::ReportComparison("thumbnails 174x116, " + std::to_string(cores) + " threads", pooled,
                            "vipsthumbnail-per-core", pictures / peer.seconds, "pictures/s", bench::Better::kHigher);
    bench::ReportComparison("peak memory", ourPeakMb, "vipsthumbnail-per-core", static_cast<double>(peer.peakKb) / 1024,
                            "MB", bench::Better::kLower);
  } else {
    bench::ReportFigure("thumbnails 174x116, " + std::to_string(cores) + " threads", pooled, "pictures/s");
    bench::ReportFigure("peak memory", ourPeakMb, "MB");
  }
  return 0;
}
