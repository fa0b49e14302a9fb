// Audio output through the wave mapper, with a few buffers in flight.
#include <windows.h>
// mmsystem.h needs the types of windows.h.
#include <mmsystem.h>

#include <array>
#include <vector>

#include "platform/detail.h"

namespace platform::detail {

// Plays 16-bit PCM through a ring of four slots, each a header and the sample buffer of the same
// index. A write takes the slot at next, waits until the driver is done with it, copies the
// samples in and queues it, so the caller is held back once all four are in flight. The driver
// reads queued headers and samples in place, so the device must neither move nor be freed before
// close has reset the output.
struct AudioDevice {
  HWAVEOUT out = nullptr;
  std::uint16_t channels = 2;
  std::array<WAVEHDR, 4> headers{};
  std::array<std::vector<std::int16_t>, 4> buffers;
  std::size_t next = 0;
};

AudioDevice* system_open_audio(std::uint32_t sample_rate, std::uint16_t channels) {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = channels;
  format.nSamplesPerSec = sample_rate;
  format.wBitsPerSample = 16;
  // Two bytes per sample: stereo makes a 4-byte frame, and at 48000 Hz that is 192000 bytes a
  // second.
  format.nBlockAlign = static_cast<WORD>(channels * 2);
  format.nAvgBytesPerSec = sample_rate * format.nBlockAlign;
  HWAVEOUT out = nullptr;
  if (waveOutOpen(&out, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) return nullptr;
  auto* device = new AudioDevice;
  device->out = out;
  device->channels = channels;
  return device;
}

bool system_write_audio(AudioDevice& device, std::span<const std::int16_t> frames) {
  WAVEHDR& h = device.headers[device.next];
  // A slot that was never queued lacks the prepared flag and skips the wait.
  while (h.dwFlags & WHDR_PREPARED) {
    if (h.dwFlags & WHDR_DONE) {
      waveOutUnprepareHeader(device.out, &h, sizeof h);
      break;
    }
    Sleep(1);
  }
  auto& buffer = device.buffers[device.next];
  buffer.assign(frames.begin(), frames.end());
  h = WAVEHDR{};
  h.lpData = reinterpret_cast<LPSTR>(buffer.data());
  h.dwBufferLength = static_cast<DWORD>(buffer.size() * sizeof(std::int16_t));
  if (waveOutPrepareHeader(device.out, &h, sizeof h) != MMSYSERR_NOERROR) return false;
  if (waveOutWrite(device.out, &h, sizeof h) != MMSYSERR_NOERROR) return false;
  device.next = (device.next + 1) % device.headers.size();
  return true;
}

void system_close_audio(AudioDevice* device) {
  if (!device) return;
  // The reset hands back buffers still queued; a header can't be unprepared, nor the output
  // closed, while they play.
  waveOutReset(device->out);
  for (auto& h : device->headers)
    if (h.dwFlags & WHDR_PREPARED) waveOutUnprepareHeader(device->out, &h, sizeof h);
  waveOutClose(device->out);
  delete device;
}

}  // namespace platform::detail
