/*
 * Runs other programs as child processes and gathers their wall time, processor time and peak
 * memory. Both public run functions refuse a command without a program, then share one routine
 * that starts every child before it waits for the first and merges the results. Where time(1) is
 * found, each command is wrapped in it and its figures come back through a file in a scratch
 * folder; otherwise the figures of wait4 stand. The remaining functions find programs and pictures
 * and deal files out among commands.
 */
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
  // The last entry sets start one past the length, which ends the loop: "/usr/bin:/bin" has 13
  // characters, and start goes 0, 9, 14.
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

// Starts argv with its error output dropped; 0 when it cannot be started.
pid_t Start(std::vector<std::string>& args) {
  // These pointers lead into the strings of args, which must stay unchanged until posix_spawn has
  // returned. The list has to end with a null pointer.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? child : 0;
}

// Waits for a started child; its own figures as wait4 gives them, all but the wall time.
PeerRun Finish(pid_t child) {
  PeerRun run;
  int status = 0;
  rusage usage{};
  // The test for 0 comes first because wait4 with pid 0 would wait for any child in the process
  // group. A child that was killed or ended with another status leaves the run marked as not ran.
  if (child == 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return run;
  run.peakKb = usage.ru_maxrss;
  run.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  run.ran = true;
  return run;
}

// Runs every command at once under time(1) where it is installed, which reports what each used
// itself (a child's peak as wait4 gives it starts from this process's size when spawned).
PeerRun Together(std::vector<std::vector<std::string>> commands) {
  const std::string time = FindProgram("time");
  const ScratchFolder scratch("peer");
  std::vector<std::string> figures;
  for (size_t i = 0; i < commands.size(); ++i) {
    figures.push_back(scratch.Path() + "/figures" + std::to_string(i));
    // The format gives peak kilobytes, user seconds and system seconds, in the order they are read
    // back below. A file is needed because the child's error output, where time(1) would write, is
    // dropped.
    if (!time.empty()) commands[i].insert(commands[i].begin(), {time, "-f", "%M %U %S", "-o", figures.back()});
  }
  // Started after the search for time(1) and the making of the folder, so neither counts as the
  // peer's time.
  Stopwatch clock;
  std::vector<pid_t> children;
  for (std::vector<std::string>& args : commands) children.push_back(args.empty() ? 0 : Start(args));
  PeerRun all;
  all.ran = !children.empty();
  for (size_t i = 0; i < children.size(); ++i) {
    PeerRun run = Finish(children[i]);
    std::ifstream in(figures[i]);
    double user = 0, system = 0;
    if (run.ran && !time.empty() && in >> run.peakKb >> user >> system) run.cpuSeconds = user + system;
    // One failure marks the whole run as failed, but the loop goes on so that every started child
    // is still waited for.
    all.ran = all.ran && run.ran;
    all.cpuSeconds += run.cpuSeconds;
    all.peakKb = std::max(all.peakKb, run.peakKb);
  }
  all.seconds = clock.Seconds();
  return all;
}

}  // namespace

PeerRun RunProgram(std::vector<std::string> args) {
  // FindProgram returns an empty path for a missing program, which is caught here, before time(1)
  // could be put in front of it and become args[0].
  if (args.empty() || args[0].empty()) return {};
  return Together({std::move(args)});
}

PeerRun RunProgramsTogether(std::vector<std::vector<std::string>> commands) {
  for (const std::vector<std::string>& args : commands)
    if (args.empty() || args[0].empty()) return {};
  return Together(std::move(commands));
}

std::vector<std::vector<std::string>> SplitFiles(const std::vector<std::string>& files, size_t groups) {
  // Eight groups for five files become five, and no files give one empty group. At least one group
  // also keeps the modulo below from dividing by zero.
  groups = std::max<size_t>(1, std::min(groups, files.size()));
  std::vector<std::vector<std::string>> split(groups);
  // Dealt out in turn, so group sizes differ by at most one: seven files in three groups make 3, 2
  // and 2.
  for (size_t i = 0; i < files.size(); ++i) split[i % groups].push_back(files[i]);
  return split;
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
  // Directory order is unspecified, so sorting before the cut makes the same folder give the same
  // pictures each time.
  std::sort(files.begin(), files.end());
  if (files.size() > most) files.resize(most);
  return files;
}

}  // namespace bench
