#pragma once
// The process's peak resident memory so far, in megabytes (KiB / 1024, as
// every memory figure of the benchmarks).
#include <sys/resource.h>

namespace ov::bench {

inline double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace ov::bench
