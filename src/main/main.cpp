// Program entry: reads the command line and chooses the road to take.
#include <cstdio>

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  std::fprintf(stderr, "Tarnwick %s\n", TARNWICK_VERSION);
  return 0;
}
