/*
 * Plays short embedded sounds on a thread of its own. play checks the volume and the repeat gate
 * on the caller's thread and puts a clip index with its gain into a locked queue; the audio thread
 * takes the requests out, decodes them and lets the Mixer add them up block by block. The queue,
 * its lock and a flag telling that the thread has stopped are shared through a shared_ptr held by
 * both sides. If the output can't be opened or fails later, further cues are dropped silently.
 */
#include "main/sfx.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include "platform/audio.h"
#include "tw_sounds_embedded.h"

#if defined(__linux__)
#include <pthread.h>
#endif

namespace sfx {

const std::array<ClipInfo, clip_count> clips = {{
    {1, 74536, -1.5f},
    {2, 40520, 0.0f},
    {2, 104440, 0.0f},
    {2, 67800, -2.5f},
    {2, 235386, -3.5f},
    {2, 71226, -1.0f},
    {2, 90207, -2.5f},
    {2, 63993, 0.0f},
    {2, 96457, -2.5f},
    {2, 55296, -3.5f},
    {1, 11592, -3.0f},
    {2, 52738, -2.0f},
    {1, 23842, -7.0f},
    {2, 110460, -5.0f},
    {1, 20195, -2.5f},
    {1, 14497, -0.5f},
    {1, 10001, -3.5f},
    {1, 7718, -3.0f},
}};

// The index becomes a two-digit name, so clip 5 is looked up as "sfx05".
std::span<const std::uint8_t> clip_bytes(Sfx clip) {
  if (clip >= clip_count) return {};
  char name[16];
  std::snprintf(name, sizeof name, "sfx%02u", static_cast<unsigned>(clip));
  return sounds::embedded(name);
}

namespace {

// Starts at 0, so nothing sounds until set_volume has been called.
std::atomic<float> current_volume{0};

// The play-request channel: unbounded, first in first out.
struct Request {
  Sfx clip;
  float gain;
};
struct Channel {
  std::mutex lock;
  std::condition_variable ready;
  std::deque<Request> queue;
  // Set under the lock when the audio thread ends. play tests it under the same lock, so the queue
  // can't grow with nobody to empty it.
  bool receiver_gone = false;
};

void audio_thread(std::shared_ptr<Channel> channel);

// The sending end, made once; null after a failed start.
std::shared_ptr<Channel> start_output() {
  auto channel = std::make_shared<Channel>();
  try {
    // The thread is never joined; its own copy of the pointer keeps the channel alive for as long
    // as it runs.
    std::thread(audio_thread, channel).detach();
  } catch (const std::system_error&) {
    return nullptr;
  }
  return channel;
}

std::shared_ptr<Channel> sender() {
  // A static local is initialised once even if several threads arrive together. A failed start is
  // remembered as null and not tried again.
  static std::shared_ptr<Channel> cell = start_output();
  return cell;
}

void name_this_thread() {
#if defined(__linux__)
  pthread_setname_np(pthread_self(), "sfx");
#endif
}

void audio_thread(std::shared_ptr<Channel> channel) {
  name_this_thread();
  auto output = platform::open_audio_output(sample_rate, output_channels);
  if (!output) {
    std::lock_guard guard(channel->lock);
    channel->receiver_gone = true;
    channel->queue.clear();
    return;
  }
  Mixer mixer;
  // 10 ms blocks keep a new cue's delay short.
  std::vector<std::int16_t> block(sample_rate / 100 * output_channels);
  for (;;) {
    std::deque<Request> requests;
    {
      std::unique_lock lock(channel->lock);
      // Sleeps only when nothing is playing. While a clip sounds, the thread must go on rendering
      // and just picks up what has arrived.
      if (mixer.idle()) channel->ready.wait(lock, [&] { return !channel->queue.empty(); });
      // Taking the whole queue at once keeps the lock short: decoding and mixing happen outside
      // it, so play is not held up.
      requests.swap(channel->queue);
    }
    for (const auto& r : requests) {
      auto pcm = decode_wav(clip_bytes(r.clip));
      if (!pcm) continue;
      mixer.add(std::move(*pcm), r.gain);
    }
    mixer.render(block);
    if (!platform::write_audio(*output, block)) break;
  }
  std::lock_guard guard(channel->lock);
  channel->receiver_gone = true;
  channel->queue.clear();
}

// Puts the bytes together by hand, as WAV numbers are little-endian and may lie at odd addresses.
std::uint16_t read_u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t read_u32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint8_t draw_0_to_2() {
  thread_local std::minstd_rand generator{std::random_device{}()};
  return static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 2)(generator));
}

}  // namespace

void set_volume(float v) {
  // Tested before the clamp, which would let a NaN through. Infinity also becomes 0, not 1.
  if (!std::isfinite(v)) v = 0;
  current_volume.store(std::clamp(v, 0.0f, 1.0f));
}
float volume() { return current_volume.load(); }

float gain_for(Sfx clip, float vol) {
  if (clip >= clip_count) return 0;
  // A clip at -7 dB gets a factor of about 0.447, and at volume 0.5 about 0.223.
  return std::pow(10.0f, clips[clip].gain_db / 20.0f) * vol;
}

// A refused cue does not renew its time: admitted at 0 ms and refused at 200 ms, a clip is
// admitted again at 300 ms.
bool RepeatGate::admit(Sfx clip, Clock::time_point now) {
  std::erase_if(recent_, [&](const auto& entry) { return now - entry.second >= window; });
  for (const auto& entry : recent_)
    if (entry.first == clip) return false;
  recent_.emplace_back(clip, now);
  return true;
}

void play(Sfx clip) {
  const float vol = volume();
  if (vol <= 0) return;
  // One gate per calling thread, so it needs no lock. A cue at volume 0 returns before it and does
  // not count as played.
  thread_local RepeatGate gate;
  if (!gate.admit(clip, RepeatGate::Clock::now())) return;
  auto channel = sender();
  if (!channel) return;
  std::lock_guard guard(channel->lock);
  if (channel->receiver_gone) return;
  // The gain is fixed at this point; a later volume change does not affect clips already queued or
  // playing.
  channel->queue.push_back({clip, gain_for(clip, vol)});
  channel->ready.notify_one();
}

// Adds 1 to 3 and never 4, so the result can't equal `last` when that is in 0..3: last 3 with r 2
// gives 6 mod 4 = 2.
std::uint8_t next_varied(std::uint8_t last, std::uint8_t r) { return static_cast<std::uint8_t>((last + 1 + r) % 4); }

void play_varied() {
  static std::atomic<std::uint8_t> last{0};
  std::uint8_t choice = next_varied(last.load(), draw_0_to_2());
  // Stored even if play then drops the cue. Since the first `last` is 0, the first choice is 1, 2
  // or 3.
  last.store(choice);
  play(static_cast<Sfx>(14 + choice));
}

// Walks the chunks until it meets "data", skipping those it doesn't know. Gives nothing for a
// format other than 16-bit PCM with one or two channels.
std::optional<Pcm> decode_wav(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return std::nullopt;
  bool have_format = false;
  std::size_t pos = 12;
  Pcm pcm;
  while (pos + 8 <= bytes.size()) {
    const std::uint8_t* chunk = bytes.data() + pos;
    std::uint32_t size = read_u32(chunk + 4);
    std::size_t body = pos + 8;
    std::size_t available = bytes.size() - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || available < 16) return std::nullopt;
      std::uint16_t format = read_u16(chunk + 8);
      pcm.channels = read_u16(chunk + 10);
      pcm.sample_rate = read_u32(chunk + 12);
      std::uint16_t bits = read_u16(chunk + 22);
      if (format != 1 || bits != 16 || pcm.channels == 0 || pcm.channels > 2) return std::nullopt;
      have_format = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // The format has to come first, because the channel count is needed to cut the samples into
      // whole frames.
      if (!have_format) return std::nullopt;
      // A size beyond the end of the file is cut to the bytes present. Odd bytes and half frames
      // are dropped: 7 bytes give 3 samples, and in stereo 2.
      std::size_t n = std::min<std::size_t>(size, available) / 2;
      n -= n % pcm.channels;
      pcm.samples.resize(n);
      for (std::size_t i = 0; i < n; ++i)
        pcm.samples[i] = static_cast<std::int16_t>(read_u16(bytes.data() + body + 2 * i));
      return pcm;
    }
    // Chunks are padded to an even length: one of size 5 at position 12 has its body at 20, and
    // the next starts at 26.
    pos = body + size + (size & 1);
  }
  return std::nullopt;
}

void Mixer::add(Pcm clip, float gain) {
  // Keeps out clips without channels, since render divides by that number.
  if (clip.channels == 0 || clip.samples.empty()) return;
  sources_.push_back({std::move(clip), gain, 0});
}

void Mixer::render(std::span<std::int16_t> out) {
  const std::size_t frames = out.size() / output_channels;
  // Zeroing the sums each time provides the silence where no source adds anything.
  mix_.assign(frames * output_channels, 0.0f);
  for (auto& s : sources_) {
    const std::size_t total = s.clip.samples.size() / s.clip.channels;
    // s.frame lives on between calls, so a clip continues in the next block where this one
    // stopped.
    for (std::size_t f = 0; f < frames && s.frame < total; ++f, ++s.frame) {
      const std::int16_t* in = &s.clip.samples[s.frame * s.clip.channels];
      float left = in[0] * s.gain;
      float right = (s.clip.channels == 2 ? in[1] : in[0]) * s.gain;
      mix_[f * 2] += left;
      mix_[f * 2 + 1] += right;
    }
  }
  // Finished sources are removed here, which is what lets idle() become true and the audio thread
  // go back to sleep.
  std::erase_if(sources_, [](const Source& s) { return s.frame >= s.clip.samples.size() / s.clip.channels; });
  // Limited after summing, not per source: 30000 + 10000 is cut to 32767, while 30000 + 10000 -
  // 15000 stays 25000. Without the limit the conversion to 16 bits could wrap around into loud
  // noise.
  for (std::size_t i = 0; i < mix_.size(); ++i)
    out[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix_[i], -32768.0f, 32767.0f)));
}

}  // namespace sfx
