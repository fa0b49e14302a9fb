// Plays one seeded demo run and prints the digest of its whole trajectory, so
// a test can compare what two separate processes computed.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "check.h"
#include "tower/airport/airport.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s CODE SEED SECONDS\n", argv[0]);
    return 2;
  }
  tower::airport::Cache cache;
  auto airport = tower::airport::cached(cache, argv[1]);
  if (!airport) {
    std::fprintf(stderr, "The airport %s is not registered. Give one of the twenty codes.\n", argv[1]);
    return 1;
  }
  const auto played =
      check::play_demo(airport, std::strtoull(argv[2], nullptr, 10), std::strtof(argv[3], nullptr), true, true);
  std::printf("%016llx %016llx %d\n", static_cast<unsigned long long>(played.trajectory),
              static_cast<unsigned long long>(check::digest(played.end.sim)), played.frames);
  return played.broken.empty() ? 0 : 1;
}
