// Output and options shared by the benchmark programs.
//
// Every figure is one line: "figure: ours=VALUE UNIT", and where a peer did the same work in the
// same run, " peer=NAME VALUE UNIT ratio=R" with R > 1 meaning ours is better.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace bench {

struct BenchOptions {
  bool quick = false;
  bool large = false;        // --large: the million-record sizes, where a benchmark has them
  std::string photosFolder;  // --photos DIR, default ../shared/photos beside the source tree
};

BenchOptions ParseOptions(int argc, char** argv);

enum class Better { kHigher, kLower };

void ReportFigure(const std::string& figure, double ours, const std::string& unit);
// A figure of the peer alone, with settings ours does not match (a weaker durability, say), printed
// beside a comparison for reference and never as a ratio: "figure: peer=NAME VALUE UNIT".
void ReportPeerFigure(const std::string& figure, const std::string& peerName, double peer, const std::string& unit);
void ReportComparison(const std::string& figure, double ours, const std::string& peerName, double peer,
                      const std::string& unit, Better better);

// Peak resident memory of this process so far, in kilobytes.
int64_t PeakMemoryKb();

// How far this process's resident memory rose above what it held when the watch started, at its
// highest, in kilobytes. Starting a watch resets the kernel's peak mark.
class PeakGrowth {
 public:
  PeakGrowth();
  int64_t Kb() const;

 private:
  int64_t start_;
};

class Stopwatch {
 public:
  Stopwatch() : start_(std::chrono::steady_clock::now()) {}
  double Seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }
  void Restart() { start_ = std::chrono::steady_clock::now(); }

 private:
  std::chrono::steady_clock::time_point start_;
};

// A fresh empty folder under the system's temporary folder, removed by the destructor.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& tag);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace bench
