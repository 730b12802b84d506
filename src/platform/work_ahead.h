#pragma once
// Start-up work done ahead on a worker thread while the first frames show.
// A build without threads (the browser's, OV_SINGLE_THREADED) does the work
// at once on the caller's thread: the same future comes back, already ready.
#include <future>
#include <type_traits>
#include <utility>

namespace ov {

template <class Work>
std::future<std::invoke_result_t<std::decay_t<Work>>> workAhead(Work&& work) {
#if defined(OV_SINGLE_THREADED)
  std::packaged_task<std::invoke_result_t<std::decay_t<Work>>()> task(std::forward<Work>(work));
  auto done = task.get_future();
  task();
  return done;
#else
  return std::async(std::launch::async, std::forward<Work>(work));
#endif
}

}  // namespace ov
