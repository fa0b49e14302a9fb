#pragma once
// Short sound cues. `play` is cheap and never blocks: the audio thread "sfx",
// started with the first cue that passes the volume and repeat tests, decodes
// the embedded clip and mixes it into the output.
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace sfx {

using Sfx = std::uint8_t;
inline constexpr std::size_t clip_count = 18;
inline constexpr std::uint32_t sample_rate = 48000;
inline constexpr std::uint16_t output_channels = 2;

struct ClipInfo {
  std::uint16_t channels;
  std::uint32_t frames;
  float gain_db;
};
// Indexed by clip; the embedded files have exactly these shapes.
extern const std::array<ClipInfo, clip_count> clips;

// The embedded WAV file of a clip (empty for an unknown index).
std::span<const std::uint8_t> clip_bytes(Sfx clip);

// The volume, process-wide: the setting limited to 0..1 (not a number is 0).
void set_volume(float volume);
float volume();

// Plays a clip at its gain times the volume; nothing at volume 0, nothing for
// a clip played less than 300 ms ago.
void play(Sfx clip);
// One of the four short clips 14..17, never the same twice in a row.
void play_varied();

// 10^(gain_db / 20) x volume.
float gain_for(Sfx clip, float volume);

// Drops a clip that was let through less than 300 ms before; clips never
// block each other.
class RepeatGate {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds window{300};
  bool admit(Sfx clip, Clock::time_point now);

 private:
  std::vector<std::pair<Sfx, Clock::time_point>> recent_;
};

// The next choice of play_varied: (last + 1 + r) mod 4 with r in 0..2.
std::uint8_t next_varied(std::uint8_t last, std::uint8_t r);

// 16-bit PCM samples of a RIFF/WAVE file, interleaved.
struct Pcm {
  std::uint16_t channels = 0;
  std::uint32_t sample_rate = 0;
  std::vector<std::int16_t> samples;
};
std::optional<Pcm> decode_wav(std::span<const std::uint8_t> bytes);

// Sums every playing source into stereo output; a source ends with its last
// frame. Mono sources go to both sides.
class Mixer {
 public:
  void add(Pcm clip, float gain);
  bool idle() const { return sources_.empty(); }
  std::size_t playing() const { return sources_.size(); }
  // Fills `out` (interleaved stereo) with the next frames, silence where
  // nothing plays.
  void render(std::span<std::int16_t> out);

 private:
  struct Source {
    Pcm clip;
    float gain;
    std::size_t frame = 0;
  };
  std::vector<Source> sources_;
  std::vector<float> mix_;
};

}  // namespace sfx
