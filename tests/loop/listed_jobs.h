#pragma once
// The jobs a run's cargo panel lists, from the tables: the location's jobs
// whose cargo the trailer carries (all of them when it carries none).
#include <algorithm>
#include <string>
#include <vector>

#include "content/tables.h"

namespace ov::testing {

inline std::vector<content::JobSpec> listedJobs(const std::string& location, int trailer) {
  const auto& jobs = content::worldTable().location(location)->jobs;
  std::vector<content::JobSpec> carried;
  for (const auto& t : content::trailerTable())
    if (t.number == trailer)
      for (const auto& job : jobs)
        if (std::find(t.cargoKinds.begin(), t.cargoKinds.end(), job.cargo) != t.cargoKinds.end()) carried.push_back(job);
  return carried.empty() ? jobs : carried;
}

}  // namespace ov::testing
