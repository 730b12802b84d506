/*
 * Keeps one job site source per engine in an engine system, created when a source is first set;
 * setting another replaces it.
 */
#include "autopilot/JobSite.h"

#include "platform/engine.h"

namespace ov::autopilot {

namespace {
// Holds the source for one engine.
class JobSiteRegistry : public EngineSystem {
 public:
  JobSiteSource source;
};

JobSiteRegistry& registry(Engine& engine) {
  if (auto* r = engine.system<JobSiteRegistry>()) return *r;
  return engine.addSystem<JobSiteRegistry>();
}
}  // namespace

void setJobSiteSource(Engine& engine, JobSiteSource source) { registry(engine).source = std::move(source); }

std::optional<JobSite> currentJobSite(Engine& engine) {
  auto* r = engine.system<JobSiteRegistry>();
  // Asking never creates the registry; no registry and an empty source both give nothing.
  if (!r || !r->source) return std::nullopt;
  return r->source(engine);
}

}  // namespace ov::autopilot
