// Bulk thumbnailing: 174 x 116 thumbnails of every photo in a folder (bulk load's work), in
// pictures per second and peak memory, against vipsthumbnail doing the same files in the same run.
//
// CreateThumb is one synchronous call; the bulk run spreads files over a small pool of threads,
// one per core, as a bulk loader may.
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/BenchReport.h"
#include "imaging/PictureKind.h"
#include "imaging/PictureLoading.h"
#include "imaging/Thumbnail.h"

extern char** environ;

namespace {

constexpr int kThumbWidth = 174;
constexpr int kThumbHeight = 116;

std::vector<std::string> PictureFiles(const std::string& folder, size_t most) {
  std::vector<std::string> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string path = entry.path().string();
    if (entry.is_regular_file() && imaging::KindOfExtension(imaging::UpperExtension(path)) != imaging::PictureKind::kNone) {
      files.push_back(path);
    }
  }
  std::sort(files.begin(), files.end());
  if (files.size() > most) files.resize(most);
  return files;
}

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
      out.write(reinterpret_cast<const char*>(target.Jpeg().data()), static_cast<std::streamsize>(target.Jpeg().size()));
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  return !failed;
}

struct PeerRun {
  bool ran = false;
  double seconds = 0;
  long peakKb = 0;
};

std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

PeerRun RunVipsThumbnail(const std::vector<std::string>& files, int rounds, const std::string& outFolder) {
  PeerRun run;
  const std::string program = FindProgram("vipsthumbnail");
  if (program.empty()) return run;
  std::vector<std::string> args = {program, "-s", std::to_string(kThumbWidth) + "x" + std::to_string(kThumbHeight),
                                   "-o", outFolder + "/%s.jpg[Q=85]"};
  for (int r = 0; r < rounds; ++r) args.insert(args.end(), files.begin(), files.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  bench::Stopwatch clock;
  // Its warnings about the photos' EXIF units would bury the figures.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return run;
  run.seconds = clock.Seconds();
  run.peakKb = usage.ru_maxrss;
  run.ran = true;
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  bench::BenchOptions options = bench::ParseOptions(argc, argv);
  const std::vector<std::string> files = PictureFiles(options.photosFolder, options.quick ? 6 : 100000);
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
  const PeerRun peer = RunVipsThumbnail(files, rounds, theirs.Path());
  bench::ReportFigure("thumbnails 174x116, one thread", oneThread, "pictures/s");
  if (peer.ran) {
    bench::ReportComparison("thumbnails 174x116, " + std::to_string(cores) + " threads", pooled, "vipsthumbnail",
                            pictures / peer.seconds, "pictures/s", bench::Better::kHigher);
    bench::ReportComparison("peak memory", ourPeakMb, "vipsthumbnail", static_cast<double>(peer.peakKb) / 1024, "MB",
                            bench::Better::kLower);
  } else {
    bench::ReportFigure("thumbnails 174x116, " + std::to_string(cores) + " threads", pooled, "pictures/s");
    bench::ReportFigure("peak memory", ourPeakMb, "MB");
  }
  return 0;
}
