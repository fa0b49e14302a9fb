// Program entry: reads the command line and chooses the road to take.
#include <cstdio>
#include <string>
#include <vector>

#include "transfer/test_cli.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  if (transfer::test_cli(args)) return 0;
  std::fprintf(stderr, "Tarnwick %s\n", TARNWICK_VERSION);
  return 0;
}
