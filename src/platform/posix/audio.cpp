// Audio output through ALSA's default device.
#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <variant>

#include "platform/detail.h"
#include "platform/library.h"

namespace platform::detail {

struct AudioDevice {
  snd_pcm_t* pcm = nullptr;
  std::uint16_t channels = 2;
};

namespace {
// ALSA reports a missing card on standard error; a machine without sound is
// normal here and not worth a line.
void quiet(const char*, int, const char*, int, const char*, ...) {}

// ALSA is opened by the first sound of the run, on the audio thread, so that
// the start does not map it.
struct Alsa {
  decltype(&::snd_lib_error_set_handler) set_error_handler = nullptr;
  decltype(&::snd_pcm_open) open = nullptr;
  decltype(&::snd_pcm_nonblock) nonblock = nullptr;
  decltype(&::snd_pcm_set_params) set_params = nullptr;
  decltype(&::snd_pcm_writei) writei = nullptr;
  decltype(&::snd_pcm_recover) recover = nullptr;
  decltype(&::snd_pcm_drain) drain = nullptr;
  decltype(&::snd_pcm_close) close = nullptr;
};

constexpr const char* alsa_library_file = "libasound.so.2";

const Alsa* alsa() {
  static std::once_flag once;
  static Alsa table;
  static bool loaded = false;
  std::call_once(once, [] {
    auto refused = platform::bind_library(alsa_library_file, [](platform::LibraryBinder& bind) {
      bind.bind(table.set_error_handler, "snd_lib_error_set_handler");
      bind.bind(table.open, "snd_pcm_open");
      bind.bind(table.nonblock, "snd_pcm_nonblock");
      bind.bind(table.set_params, "snd_pcm_set_params");
      bind.bind(table.writei, "snd_pcm_writei");
      bind.bind(table.recover, "snd_pcm_recover");
      bind.bind(table.drain, "snd_pcm_drain");
      bind.bind(table.close, "snd_pcm_close");
    });
    loaded = !refused;
    if (!refused) return;
    const std::string why = refused->opened ? "it lacks " + refused->reason : refused->reason;
    std::fprintf(stderr, "The sound library %s can't be opened (%s); the program plays no sounds.\n", alsa_library_file,
                 why.c_str());
  });
  return loaded ? &table : nullptr;
}
}  // namespace

AudioDevice* system_open_audio(std::uint32_t sample_rate, std::uint16_t channels) {
  const Alsa* a = alsa();
  if (!a) return nullptr;
  a->set_error_handler(quiet);
  snd_pcm_t* pcm = nullptr;
  // Opened without waiting, so a device held by another program cannot stall us.
  if (a->open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return nullptr;
  if (a->nonblock(pcm, 0) < 0 ||
      a->set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, channels, sample_rate, 1, 60000) < 0) {
    a->close(pcm);
    return nullptr;
  }
  return new AudioDevice{pcm, channels};
}

bool system_write_audio(AudioDevice& device, std::span<const std::int16_t> frames) {
  const std::int16_t* data = frames.data();
  snd_pcm_uframes_t left = frames.size() / device.channels;
  while (left > 0) {
    snd_pcm_sframes_t n = alsa()->writei(device.pcm, data, left);
    if (n < 0) {
      if (alsa()->recover(device.pcm, static_cast<int>(n), 1) < 0) return false;
      continue;
    }
    left -= static_cast<snd_pcm_uframes_t>(n);
    data += static_cast<std::size_t>(n) * device.channels;
  }
  return true;
}

void system_close_audio(AudioDevice* device) {
  if (!device) return;
  alsa()->drain(device->pcm);
  alsa()->close(device->pcm);
  delete device;
}

}  // namespace platform::detail
