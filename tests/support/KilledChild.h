// A child process killed at a random moment, for the crash rounds: the child runs work, which
// reports what it finished through a pipe and never returns; the parent kills it after the delay
// and reads what it reported.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace testsupport {

// The bytes the child reported before it was killed; nothing (and a test failure) when it could
// not be started or stopped by itself.
inline std::optional<std::string> RunAndKill(const std::function<void(int reportFd)>& work,
                                             std::chrono::milliseconds delay) {
  int fds[2];
  if (pipe(fds) != 0) {
    ADD_FAILURE() << "no pipe for the child";
    return std::nullopt;
  }
  const pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    ADD_FAILURE() << "no child process";
    return std::nullopt;
  }
  if (child == 0) {
    close(fds[0]);
    work(fds[1]);
    _exit(0);
  }
  close(fds[1]);
  std::this_thread::sleep_for(delay);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  std::string reported;
  char buffer[256];
  for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) reported.append(buffer, size_t(got));
  close(fds[0]);
  if (!WIFSIGNALED(status)) {
    ADD_FAILURE() << "the child stopped by itself, status " << status;
    return std::nullopt;
  }
  return reported;
}

}  // namespace testsupport
