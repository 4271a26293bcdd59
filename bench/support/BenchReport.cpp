/*
 * Reads the benchmark options, prints figures one to a line, measures memory and makes scratch
 * folders. The report functions share one number format and flush standard output after each line,
 * so a figure shows up at once even through a pipe. Memory growth is the difference between two
 * readings of /proc/self/status, and depends on the kernel's peak mark being reset when the watch
 * starts.
 */
#include "bench/support/BenchReport.h"

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace bench {

namespace {

// Precision follows size: 1234.6 prints as 1235, 12.346 as 12.35 and 0.0123456 as 0.01235.
std::string Number(double value) {
  char buffer[64];
  if (value >= 100)
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
  else if (value >= 1)
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
  else
    std::snprintf(buffer, sizeof buffer, "%.4g", value);
  return buffer;
}

}  // namespace

BenchOptions ParseOptions(int argc, char** argv) {
  BenchOptions options;
  options.photosFolder = QUILLERY_SOURCE_DIR "/../shared/photos";
  // Unknown arguments are skipped without a message, and so is --photos when no folder follows it.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quick") == 0)
      options.quick = true;
    else if (std::strcmp(argv[i], "--large") == 0)
      options.large = true;
    else if (std::strcmp(argv[i], "--photos") == 0 && i + 1 < argc)
      options.photosFolder = argv[++i];
  }
  return options;
}

void ReportFigure(const std::string& figure, double ours, const std::string& unit) {
  std::printf("%s: ours=%s %s\n", figure.c_str(), Number(ours).c_str(), unit.c_str());
  std::fflush(stdout);
}

void ReportPeerFigure(const std::string& figure, const std::string& peerName, double peer, const std::string& unit) {
  std::printf("%s: peer=%s %s %s\n", figure.c_str(), peerName.c_str(), Number(peer).c_str(), unit.c_str());
  std::fflush(stdout);
}

void ReportComparison(const std::string& figure, double ours, const std::string& peerName, double peer,
                      const std::string& unit, Better better) {
  double ratio = 0;
  // For a lower-is-better figure, 2 s of ours against 3 s of the peer gives 3 / 2 = 1.50. A
  // divisor of zero gives a ratio of 0 instead of infinity.
  if (better == Better::kHigher)
    ratio = peer > 0 ? ours / peer : 0;
  else
    ratio = ours > 0 ? peer / ours : 0;
  std::printf("%s: ours=%s %s peer=%s %s %s ratio=%.2f\n", figure.c_str(), Number(ours).c_str(), unit.c_str(),
              peerName.c_str(), Number(peer).c_str(), unit.c_str(), ratio);
  std::fflush(stdout);
}

// Linux gives ru_maxrss in kilobytes already, and freeing memory does not lower it.
int64_t PeakMemoryKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

namespace {

// A "Vm...:" line of /proc/self/status, in kilobytes; -1 when it cannot be read.
int64_t StatusKb(const char* key) {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return -1;
  char line[256];
  int64_t value = -1;
  const size_t length = std::strlen(key);
  // From "VmRSS:   1234 kB" strtoll skips the blanks after the key and stops at the unit, giving
  // 1234.
  while (std::fgets(line, sizeof line, status))
    if (std::strncmp(line, key, length) == 0) value = std::strtoll(line + length, nullptr, 10);
  std::fclose(status);
  return value;
}

}  // namespace

PeakGrowth::PeakGrowth() {
  // Memory freed earlier but still held by the allocator would hide the growth to come.
  malloc_trim(0);
  if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", refs);  // resets VmHWM to the current resident size
    std::fclose(refs);
  }
  // Read after the trim, since a start that still counted the released memory would make the
  // growth look smaller.
  start_ = StatusKb("VmRSS:");
}

int64_t PeakGrowth::Kb() const {
  const int64_t peak = StatusKb("VmHWM:");
  // A failed reading counts as no growth, and the result is never negative.
  return peak < 0 || start_ < 0 ? 0 : std::max<int64_t>(peak - start_, 0);
}

ScratchFolder::ScratchFolder(const std::string& tag) {
  std::string pattern = (std::filesystem::temp_directory_path() / ("quillery-bench-" + tag + "-XXXXXX")).string();
  // mkdtemp writes the chosen name over the X's in place, so the path is kept only after the call.
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::exit(1);
  }
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  // With an error code, a folder that cannot be removed does not throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace bench
