// The engine's one lock over its objects: re-entrant for the thread holding it, and able to be
// let go of entirely while that thread waits (for a record or table lock, or between the steps
// of an index fill), so the thread that would end the wait can get in.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>

namespace ff {

class EngineMutex {
 public:
  void lock() {
    if (owner_.load() == std::this_thread::get_id()) {
      ++depth_;
      return;
    }
    mutex_.lock();
    owner_ = std::this_thread::get_id();
    depth_ = 1;
  }

  void unlock() {
    if (--depth_ > 0) return;
    owner_ = std::thread::id();
    mutex_.unlock();
  }

  // Lets go of every level the calling thread holds; returns them for Resume.
  int Suspend() {
    int depth = depth_;
    depth_ = 0;
    owner_ = std::thread::id();
    mutex_.unlock();
    return depth;
  }

  void Resume(int depth) {
    mutex_.lock();
    owner_ = std::this_thread::get_id();
    depth_ = depth;
  }

 private:
  std::mutex mutex_;
  std::atomic<std::thread::id> owner_{};
  int depth_ = 0;
};

}  // namespace ff
