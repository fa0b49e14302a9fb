// Routes the replaceable facilities to a test's stand-in when one is installed.
#include <mutex>

#include "platform/audio.h"
#include "platform/detail.h"
#include "platform/processes.h"
#include "platform/registry.h"

namespace platform {
namespace {

std::mutex fakes_lock;
std::optional<FakeRegistry> fake_registry;
std::optional<std::vector<std::string>> fake_processes;
std::optional<FakeAudio> fake_audio;

}  // namespace

// An opened output: the system's device or a test's sink.
struct AudioOutput {
  // The virtual destructor makes the type polymorphic, which the dynamic_casts in write_audio and
  // AudioOutputClose need, and lets a delete through the base destroy the derived object.
  virtual ~AudioOutput() = default;
};

void install_fake_registry(std::optional<FakeRegistry> fake) {
  std::lock_guard lock(fakes_lock);
  fake_registry = std::move(fake);
}

std::optional<RegistryValue> apps_use_light_theme() {
  {
    // The inner block ends the lock before the system is asked, so a slow system call does not
    // hold up other threads. The routing functions below do the same.
    std::lock_guard lock(fakes_lock);
    if (fake_registry) return fake_registry->apps_use_light_theme;
  }
  return detail::system_apps_use_light_theme();
}

std::optional<RegistryValues> uninstall_entry(std::string_view key, RegistryView view) {
  {
    std::lock_guard lock(fakes_lock);
    if (fake_registry) {
      auto it = fake_registry->uninstall.find({view, std::string(key)});
      if (it == fake_registry->uninstall.end()) return std::nullopt;
      return it->second;
    }
  }
  return detail::system_uninstall_entry(key, view);
}

void install_fake_processes(std::optional<std::vector<std::string>> running) {
  std::lock_guard lock(fakes_lock);
  fake_processes = std::move(running);
}

bool process_running(std::string_view image_name) {
  {
    std::lock_guard lock(fakes_lock);
    if (fake_processes) {
      for (const auto& name : *fake_processes)
        if (detail::equal_ignoring_ascii_case(name, image_name)) return true;
      // An installed but empty list therefore means that nothing runs.
      return false;
    }
  }
  return detail::system_process_running(image_name);
}

void install_fake_audio(std::optional<FakeAudio> fake) {
  std::lock_guard lock(fakes_lock);
  fake_audio = std::move(fake);
}

namespace {
struct FakeOutput : AudioOutput {
  std::function<void(std::span<const std::int16_t>)> sink;
};
struct SystemOutput : AudioOutput {
  detail::AudioDevice* device = nullptr;
};
}  // namespace

AudioOutputPtr open_audio_output(std::uint32_t sample_rate, std::uint16_t channels) {
  {
    std::lock_guard lock(fakes_lock);
    if (fake_audio) {
      if (!fake_audio->present) return nullptr;
      auto out = new FakeOutput;
      out->sink = fake_audio->sink;
      return AudioOutputPtr(out);
    }
  }
  detail::AudioDevice* device = detail::system_open_audio(sample_rate, channels);
  if (!device) return nullptr;
  auto out = new SystemOutput;
  out->device = device;
  return AudioOutputPtr(out);
}

bool write_audio(AudioOutput& output, std::span<const std::int16_t> frames) {
  // The kind of output was settled when it was opened, whatever is installed by now. The sink runs
  // without fakes_lock held, so it may itself call the install functions.
  if (auto* fake = dynamic_cast<FakeOutput*>(&output)) {
    if (fake->sink) fake->sink(frames);
    return true;
  }
  return detail::system_write_audio(*static_cast<SystemOutput&>(output).device, frames);
}

void AudioOutputClose::operator()(AudioOutput* output) const {
  // SystemOutput does not close its device when destroyed, so the device is closed here, before
  // the wrapper that holds its pointer goes.
  if (auto* system = dynamic_cast<SystemOutput*>(output)) detail::system_close_audio(system->device);
  delete output;
}

namespace detail {
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}
}  // namespace detail

}  // namespace platform
