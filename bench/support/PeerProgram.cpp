#include "bench/support/PeerProgram.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "bench/support/BenchReport.h"
#include "imaging/PictureKind.h"

extern char** environ;

namespace bench {

namespace {

double Seconds(const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; }

}  // namespace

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

namespace {

// Spawns argv and waits; the child's own figures as wait4 gives them.
PeerRun Spawn(std::vector<std::string>& args) {
  PeerRun run;
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  Stopwatch clock;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return run;
  run.seconds = clock.Seconds();
  run.peakKb = usage.ru_maxrss;
  run.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  run.ran = true;
  return run;
}

}  // namespace

PeerRun RunProgram(std::vector<std::string> args) {
  if (args.empty() || args[0].empty()) return {};
  // A child's peak memory as wait4 reports it starts from this process's size when it was
  // spawned, so the peer runs under time(1), which reports what the peer itself used.
  const std::string time = FindProgram("time");
  if (time.empty()) return Spawn(args);
  const ScratchFolder scratch("peer");
  const std::string figures = scratch.Path() + "/figures";
  args.insert(args.begin(), {time, "-f", "%M %U %S", "-o", figures});
  PeerRun run = Spawn(args);
  std::ifstream in(figures);
  double user = 0, system = 0;
  if (run.ran && in >> run.peakKb >> user >> system) run.cpuSeconds = user + system;
  return run;
}

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

std::vector<std::string> PictureFiles(const std::string& folder, size_t most) {
  std::vector<std::string> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string path = entry.path().string();
    if (entry.is_regular_file() &&
        imaging::KindOfExtension(imaging::UpperExtension(path)) != imaging::PictureKind::kNone) {
      files.push_back(path);
    }
  }
  std::sort(files.begin(), files.end());
  if (files.size() > most) files.resize(most);
  return files;
}

}  // namespace bench
