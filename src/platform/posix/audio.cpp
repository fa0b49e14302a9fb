// Audio output through ALSA's default device.
#include <alsa/asoundlib.h>

#include <cstdarg>

#include "platform/detail.h"

namespace platform::detail {

struct AudioDevice {
  snd_pcm_t* pcm = nullptr;
  std::uint16_t channels = 2;
};

namespace {
// ALSA reports a missing card on standard error; a machine without sound is
// normal here and not worth a line.
void quiet(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

AudioDevice* system_open_audio(std::uint32_t sample_rate, std::uint16_t channels) {
  snd_lib_error_set_handler(quiet);
  snd_pcm_t* pcm = nullptr;
  // Opened without waiting, so a device held by another program cannot stall us.
  if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return nullptr;
  if (snd_pcm_nonblock(pcm, 0) < 0 || snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED,
                                                         channels, sample_rate, 1, 60000) < 0) {
    snd_pcm_close(pcm);
    return nullptr;
  }
  return new AudioDevice{pcm, channels};
}

bool system_write_audio(AudioDevice& device, std::span<const std::int16_t> frames) {
  const std::int16_t* data = frames.data();
  snd_pcm_uframes_t left = frames.size() / device.channels;
  while (left > 0) {
    snd_pcm_sframes_t n = snd_pcm_writei(device.pcm, data, left);
    if (n < 0) {
      if (snd_pcm_recover(device.pcm, static_cast<int>(n), 1) < 0) return false;
      continue;
    }
    left -= static_cast<snd_pcm_uframes_t>(n);
    data += static_cast<std::size_t>(n) * device.channels;
  }
  return true;
}

void system_close_audio(AudioDevice* device) {
  if (!device) return;
  snd_pcm_drain(device->pcm);
  snd_pcm_close(device->pcm);
  delete device;
}

}  // namespace platform::detail
