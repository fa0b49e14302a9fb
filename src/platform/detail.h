#pragma once
// The system implementations behind the facilities that tests can replace.
#include <chrono>
#include <optional>
#include <span>
#include <string_view>

#include "platform/audio.h"
#include "platform/registry.h"

namespace platform::detail {

std::optional<RegistryValue> system_apps_use_light_theme();
std::optional<RegistryValues> system_uninstall_entry(std::string_view key, RegistryView view);
bool system_process_running(std::string_view image_name);
// The system's audio device, defined by its implementation.
struct AudioDevice;
AudioDevice* system_open_audio(std::uint32_t sample_rate, std::uint16_t channels);
bool system_write_audio(AudioDevice& device, std::span<const std::int16_t> frames);
void system_close_audio(AudioDevice* device);

// ASCII-only case folding for comparing image names.
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b);

}  // namespace platform::detail
