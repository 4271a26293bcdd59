// Running another program as a benchmark's peer, and the photos both sides work on.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace bench {

struct PeerRun {
  bool ran = false;  // found, started and finished with status 0
  double seconds = 0;
  double cpuSeconds = 0;  // user and system time of the child
  long peakKb = 0;        // the child's peak resident memory
};

// User and system time of this process so far, all its threads.
double ProcessCpuSeconds();

// The program's path on $PATH; empty when there is none.
std::string FindProgram(const std::string& name);

// Runs args[0] (a path) with the arguments and waits for it; its error output is dropped, so
// warnings about the photos do not bury the figures. Its memory and processor time are measured
// by time(1) where that is installed.
PeerRun RunProgram(std::vector<std::string> args);

// The pictures (by extension) in a folder, sorted by name, at most `most` of them.
std::vector<std::string> PictureFiles(const std::string& folder, size_t most);

}  // namespace bench
