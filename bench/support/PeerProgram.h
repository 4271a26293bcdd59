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

// Runs every command at once, as a careful user spreads work over the cores (xargs -P), and waits
// for them all: the wall time until the last ends, their processor time added up, and the largest
// peak memory of one of them.
PeerRun RunProgramsTogether(std::vector<std::vector<std::string>> commands);

// Splits the files into `groups` runs of about equal length (fewer when there are fewer files).
std::vector<std::vector<std::string>> SplitFiles(const std::vector<std::string>& files, size_t groups);

// The pictures (by extension) in a folder, sorted by name, at most `most` of them.
std::vector<std::string> PictureFiles(const std::string& folder, size_t most);

}  // namespace bench
