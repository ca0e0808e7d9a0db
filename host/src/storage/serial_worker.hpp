#pragma once
// One background thread that runs jobs one at a time in the order they were posted, so the
// statements of every window reach the database in the order they were issued.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace ombrel {

class SerialWorker {
 public:
  SerialWorker();
  // Runs every job already posted, then stops the thread.
  ~SerialWorker();
  SerialWorker(const SerialWorker&) = delete;
  SerialWorker& operator=(const SerialWorker&) = delete;

  // Safe from any thread. A job that throws is dropped; the next one still runs.
  void post(std::function<void()> job);

 private:
  void loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::thread thread_;  // last: starts after the members it uses exist
};

}  // namespace ombrel
