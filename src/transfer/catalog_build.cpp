/*
 * Finds the product whose slug equals the key in a freshly loaded catalog and returns its build
 * for the given simulator; an unknown slug and a missing build both give nothing.
 */
#include "checklists/doc.h"
#include "product/load.h"
#include "product/service_sources.h"
#include "transfer/test_cli.h"

namespace transfer {

std::optional<HarnessBuild> catalog_build(std::string_view key, Simulator sim) {
  auto products = catalog::load(true, product::service_sources(checklists::read_checklist));
  for (const auto& p : products) {
    if (p.slug != key) continue;
    const catalog::Build* b = p.build_for(sim);
    if (!b) return std::nullopt;
    return HarnessBuild{b->sim, b->packages};
  }
  return std::nullopt;
}

}  // namespace transfer
