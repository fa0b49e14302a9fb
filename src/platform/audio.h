#pragma once
// The default audio output device, fed with interleaved signed 16-bit frames.
// Linux: ALSA's "default" device. A machine without a device has no output.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace platform {

struct AudioOutput;
struct AudioOutputClose {
  void operator()(AudioOutput* output) const;
};
using AudioOutputPtr = std::unique_ptr<AudioOutput, AudioOutputClose>;

// Opens the default device; null when there is none or it refuses the format.
// Never waits for a busy device.
AudioOutputPtr open_audio_output(std::uint32_t sample_rate, std::uint16_t channels);
// Plays `frames` after what was written before; blocks until the device has
// taken them. False when the device has failed for good.
bool write_audio(AudioOutput& output, std::span<const std::int16_t> frames);

// A stand-in device for tests: `present` false behaves like a machine without
// audio; otherwise every written block goes to `sink`. nullopt restores the
// real device.
struct FakeAudio {
  bool present = true;
  std::function<void(std::span<const std::int16_t>)> sink;
};
void install_fake_audio(std::optional<FakeAudio> fake);

}  // namespace platform
