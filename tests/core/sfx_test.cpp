/*
 * Checks the sound path from the embedded WAV clips through decoding, gain and mixing to the audio
 * output. Most tests call one stage directly with fixed numbers or made-up times. The last one
 * drives the whole path through set_volume and play, with a fake output that counts what it
 * receives.
 */
#include "main/sfx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/audio.h"

using namespace std::chrono_literals;

TEST(Sfx, EmbeddedClipsHaveTheirShapes) {
  for (sfx::Sfx clip = 0; clip < sfx::clip_count; ++clip) {
    auto bytes = sfx::clip_bytes(clip);
    const auto& info = sfx::clips[clip];
    // A 44-byte header, then 2 bytes for each sample of each channel: 100 stereo frames would make
    // 444 bytes.
    EXPECT_EQ(bytes.size(), 44u + info.frames * 2u * info.channels) << int(clip);
    auto pcm = sfx::decode_wav(bytes);
    ASSERT_TRUE(pcm) << int(clip);
    EXPECT_EQ(pcm->channels, info.channels) << int(clip);
    EXPECT_EQ(pcm->sample_rate, 48000u) << int(clip);
    EXPECT_EQ(pcm->samples.size(), std::size_t(info.frames) * info.channels) << int(clip);
    int peak = 0;
    for (auto s : pcm->samples) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 10000) << int(clip);  // audible, not silence
  }
  // The loop wants at least 44 bytes from each valid clip, so 18 is out of range and must give an
  // empty span.
  EXPECT_TRUE(sfx::clip_bytes(18).empty());
}

TEST(Sfx, Gain) {
  // The exponent -0.35 is a cut of 7 dB (-7 / 20); with volume 0.5 that makes about 0.2233.
  EXPECT_NEAR(sfx::gain_for(12, 0.5f), std::pow(10.0f, -0.35f) * 0.5f, 1e-6);
  EXPECT_NEAR(sfx::gain_for(12, 0.5f), 0.2234f, 1e-4);
  EXPECT_FLOAT_EQ(sfx::gain_for(1, 1.0f), 1.0f);
  EXPECT_EQ(sfx::gain_for(30, 1.0f), 0.0f);
}

// A refused call doesn't restart the wait: clip 3 is refused at 299 ms and admitted at 300 ms. The
// admitted call does, so 500 ms is again too early. Clip 4 counts from its own start at 1 ms.
TEST(Sfx, RepeatGateIsPerClipAndLasts300ms) {
  sfx::RepeatGate gate;
  auto t0 = sfx::RepeatGate::Clock::time_point{} + 10s;
  EXPECT_TRUE(gate.admit(3, t0));
  EXPECT_FALSE(gate.admit(3, t0 + 299ms));
  EXPECT_TRUE(gate.admit(4, t0 + 1ms));
  EXPECT_FALSE(gate.admit(4, t0 + 200ms));
  EXPECT_TRUE(gate.admit(3, t0 + 300ms));
  EXPECT_FALSE(gate.admit(3, t0 + 500ms));
  EXPECT_TRUE(gate.admit(4, t0 + 301ms));
}

// With 0 as the last value the three random values give 1, 2 and 3, so clip 14 itself is never
// picked.
TEST(Sfx, VariedNeverRepeatsAndStartsAbove14) {
  std::set<int> first;
  for (std::uint8_t r = 0; r < 3; ++r) first.insert(14 + sfx::next_varied(0, r));
  EXPECT_EQ(first, (std::set<int>{15, 16, 17}));
  for (std::uint8_t last = 0; last < 4; ++last)
    for (std::uint8_t r = 0; r < 3; ++r) EXPECT_NE(sfx::next_varied(last, r), last);
}

TEST(Sfx, WavDecoderRefusesOtherFormats) {
  auto good = sfx::clip_bytes(10);
  std::vector<std::uint8_t> bytes(good.begin(), good.end());
  auto eight_bit = bytes;
  // Byte 34 holds the low byte of the bits per sample, byte 20 that of the format code, where 3
  // means float.
  eight_bit[34] = 8;
  EXPECT_FALSE(sfx::decode_wav(eight_bit));
  auto float_format = bytes;
  float_format[20] = 3;
  EXPECT_FALSE(sfx::decode_wav(float_format));
  EXPECT_FALSE(sfx::decode_wav(std::span(bytes).first(30)));
  // A short data chunk is read as far as it goes.
  auto cut = sfx::decode_wav(std::span(bytes).first(44 + 100));
  ASSERT_TRUE(cut);
  // 100 bytes of data at 2 bytes a sample.
  EXPECT_EQ(cut->samples.size(), 50u);
}

TEST(Sfx, MixerSumsSourcesAndClips) {
  sfx::Mixer mixer;
  sfx::Pcm mono{1, 48000, {1000, 1000, 1000}};
  sfx::Pcm stereo{2, 48000, {100, -100, 100, -100}};
  mixer.add(mono, 0.5f);
  mixer.add(stereo, 2.0f);
  EXPECT_EQ(mixer.playing(), 2u);
  std::vector<std::int16_t> out(8);
  mixer.render(out);
  // Mono goes to both sides: 1000 * 0.5 = 500, plus 200 on the left and -200 on the right gives
  // 700 and 300. The stereo clip ends after two frames, the mono one after three, and the rest is
  // filled with zeros.
  EXPECT_EQ(out, (std::vector<std::int16_t>{700, 300, 700, 300, 500, 500, 0, 0}));
  EXPECT_TRUE(mixer.idle());
  sfx::Mixer loud;
  loud.add(sfx::Pcm{1, 48000, {30000}}, 1.0f);
  loud.add(sfx::Pcm{1, 48000, {30000}}, 1.0f);
  std::vector<std::int16_t> clipped(2);
  loud.render(clipped);
  // The sum of 60000 must stop at the 16-bit limit and not wrap to a negative value.
  EXPECT_EQ(clipped[0], 32767);
}

TEST(Sfx, PlayFeedsTheOutputAndNothingAtVolumeZero) {
  std::mutex m;
  std::size_t frames = 0;
  int loud_blocks = 0;
  // The block is called from the playing thread, hence the mutex. Samples are interleaved stereo,
  // so two make a frame.
  platform::install_fake_audio(platform::FakeAudio{true, [&](std::span<const std::int16_t> block) {
                                                     std::lock_guard g(m);
                                                     frames += block.size() / 2;
                                                     for (auto s : block)
                                                       if (std::abs(int(s)) > 1000) {
                                                         ++loud_blocks;
                                                         break;
                                                       }
                                                   }});
  sfx::set_volume(0);
  sfx::play(10);
  std::this_thread::sleep_for(100ms);
  {
    std::lock_guard g(m);
    EXPECT_EQ(frames, 0u);  // muted: the thread was never started
  }
  sfx::set_volume(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(sfx::volume(), 0.0f);
  sfx::set_volume(3);
  EXPECT_EQ(sfx::volume(), 1.0f);
  sfx::play(10);
  sfx::play(12);
  // Waits 3 s at most. The lock is released before each sleep, or the output could not count on.
  for (int i = 0; i < 300; ++i) {
    {
      std::lock_guard g(m);
      if (frames >= 23842) break;
    }
    std::this_thread::sleep_for(10ms);
  }
  std::lock_guard g(m);
  EXPECT_GE(frames, 23842u);  // the longer clip played out
  EXPECT_GT(loud_blocks, 0);
  sfx::set_volume(0);
}
