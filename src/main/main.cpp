// Program entry: reads the command line and chooses the road to take: the
// elevated setup mode, the transfer test harness, or the window (normal or
// screenshot mode).
#include "main/boot.h"
#include "main/setup_mode.h"
#include "main/startup.h"
#include "platform/paths.h"
#include "transfer/test_cli.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args = platform::command_line(argc, argv);
  if (setup_mode::run_if_requested(args)) return 0;
  if (transfer::test_cli(args)) return 0;

  BootOptions boot = boot_options(args);
  auto shots_at = platform::env("TARNWICK_SHOTS_AT");
  ui::runtime::WindowSettings window =
      window_settings(boot, shots_at ? std::optional<std::string_view>(*shots_at) : std::nullopt);
  return run_windowed(std::move(boot), window);
}
