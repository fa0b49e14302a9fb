// Synthesises the program's 18 sound cues as 48 kHz 16-bit PCM WAV files.
// Every clip is made of a few enveloped partials and filtered noise, so the
// output is the same on every run: tarnwick_sfxgen <folder>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double rate = 48000;
constexpr double pi = 3.14159265358979323846;

struct Clip {
  int channels;
  std::uint32_t frames;
  std::vector<double> left, right;
  Clip(int ch, std::uint32_t n) : channels(ch), frames(n), left(n), right(n) {}
  double seconds() const { return frames / rate; }
};

// A struck or blown tone: partials at integer multiples, an attack and an
// exponential decay, placed in the stereo field by `pan` (-1 .. 1).
struct Tone {
  double start = 0, length = 0.3, freq = 440, amp = 0.5;
  double attack = 0.004, decay = 4;  // decay: e-folds per second
  double pan = 0, glide = 0;         // glide: frequency change per second, as a ratio
  std::vector<double> partials{1.0, 0.35, 0.12};
  double vibrato = 0;
};

void add(Clip& c, const Tone& t) {
  const auto first = static_cast<std::uint32_t>(t.start * rate);
  const auto count = static_cast<std::uint32_t>(t.length * rate);
  double phase = 0;
  for (std::uint32_t i = 0; i < count && first + i < c.frames; ++i) {
    double time = i / rate;
    double env = std::min(1.0, time / t.attack) * std::exp(-t.decay * time);
    // A short fade at the end keeps every note free of clicks.
    double tail = std::min(1.0, (t.length - time) / 0.01);
    double f = t.freq * std::pow(1 + t.glide, time) * (1 + t.vibrato * std::sin(2 * pi * 5.5 * time));
    phase += 2 * pi * f / rate;
    double v = 0;
    for (std::size_t k = 0; k < t.partials.size(); ++k) v += t.partials[k] * std::sin(phase * (k + 1));
    v *= t.amp * env * std::max(0.0, tail);
    c.left[first + i] += v * std::sqrt((1 - t.pan) / 2) * std::sqrt(2.0);
    c.right[first + i] += v * std::sqrt((1 + t.pan) / 2) * std::sqrt(2.0);
  }
}

// Noise through a one-pole low-pass; `brightness` 0..1.
void add_noise(Clip& c, double start, double length, double amp, double decay, double brightness, std::uint32_t seed,
               double pan = 0) {
  const auto first = static_cast<std::uint32_t>(start * rate);
  const auto count = static_cast<std::uint32_t>(length * rate);
  std::uint32_t state = seed;
  double lp = 0;
  for (std::uint32_t i = 0; i < count && first + i < c.frames; ++i) {
    state = state * 1664525u + 1013904223u;
    double white = (static_cast<double>(state >> 8) / (1u << 24)) * 2 - 1;
    lp += brightness * (white - lp);
    double time = i / rate;
    double env = std::min(1.0, time / 0.002) * std::exp(-decay * time) * std::min(1.0, (length - time) / 0.005);
    double v = lp * amp * std::max(0.0, env);
    c.left[first + i] += v * std::min(1.0, 1 - pan);
    c.right[first + i] += v * std::min(1.0, 1 + pan);
  }
}

// A little room: two taps, the right side a touch later.
void add_echo(Clip& c, double delay, double feedback) {
  auto d = static_cast<std::uint32_t>(delay * rate);
  auto dr = static_cast<std::uint32_t>(delay * 1.13 * rate);
  for (std::uint32_t i = d; i < c.frames; ++i) c.left[i] += c.left[i - d] * feedback;
  for (std::uint32_t i = dr; i < c.frames; ++i) c.right[i] += c.right[i - dr] * feedback;
}

double note(int semitones_from_a4) { return 440.0 * std::pow(2.0, semitones_from_a4 / 12.0); }

void write_wav(const std::string& path, Clip& c, double peak) {
  double top = 1e-9;
  for (std::uint32_t i = 0; i < c.frames; ++i) top = std::max({top, std::fabs(c.left[i]), std::fabs(c.right[i])});
  const double scale = peak / top;
  std::vector<std::int16_t> pcm;
  for (std::uint32_t i = 0; i < c.frames; ++i) {
    double l = c.left[i] * scale, r = c.right[i] * scale;
    if (c.channels == 1) {
      pcm.push_back(static_cast<std::int16_t>(std::lround(std::clamp((l + r) / 2, -1.0, 1.0) * 32767)));
    } else {
      pcm.push_back(static_cast<std::int16_t>(std::lround(std::clamp(l, -1.0, 1.0) * 32767)));
      pcm.push_back(static_cast<std::int16_t>(std::lround(std::clamp(r, -1.0, 1.0) * 32767)));
    }
  }
  const std::uint32_t data_bytes = static_cast<std::uint32_t>(pcm.size() * 2);
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.put(v & 255).put((v >> 8) & 255).put((v >> 16) & 255).put(v >> 24); };
  auto u16 = [&](std::uint16_t v) { out.put(v & 255).put(v >> 8); };
  out.write("RIFF", 4);
  u32(36 + data_bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(static_cast<std::uint16_t>(c.channels));
  u32(48000);
  u32(48000 * 2 * c.channels);
  u16(static_cast<std::uint16_t>(2 * c.channels));
  u16(16);
  out.write("data", 4);
  u32(data_bytes);
  for (auto s : pcm) u16(static_cast<std::uint16_t>(s));
}

// The cues, in clip order, with the frame counts the program expects.
struct Recipe {
  int channels;
  std::uint32_t frames;
  std::function<void(Clip&)> make;
};

std::vector<Recipe> recipes() {
  std::vector<Recipe> r;
  // 0: a run starts: a radio squelch, then a rising two-tone call.
  r.push_back({1, 74536, [](Clip& c) {
                 add_noise(c, 0, 0.12, 0.35, 18, 0.6, 11);
                 add(c, {.start = 0.14, .length = 0.5, .freq = note(3), .amp = 0.5, .decay = 2.5});
                 add(c, {.start = 0.42, .length = 1.1, .freq = note(10), .amp = 0.55, .decay = 2.2, .vibrato = 0.004});
               }});
  // 1: a new wave: two quick rising notes.
  r.push_back({2, 40520, [](Clip& c) {
                 add(c, {.start = 0, .length = 0.3, .freq = note(5), .amp = 0.5, .decay = 7, .pan = -0.3});
                 add(c, {.start = 0.12, .length = 0.7, .freq = note(12), .amp = 0.55, .decay = 5, .pan = 0.3});
                 add_echo(c, 0.09, 0.25);
               }});
  // 2: play begins: a rising major arpeggio that rings out.
  r.push_back({2, 104440, [](Clip& c) {
                 int steps[] = {-9, -5, -2, 3};
                 for (int i = 0; i < 4; ++i)
                   add(c, {.start = 0.13 * i,
                           .length = 2.0 - 0.13 * i,
                           .freq = note(steps[i]),
                           .amp = 0.4,
                           .decay = 1.8,
                           .pan = -0.45 + 0.3 * i,
                           .partials = {1, 0.5, 0.25, 0.1}});
                 add_echo(c, 0.15, 0.3);
               }});
  // 3: a strike: a low, falling, buzzing tone.
  r.push_back({2, 67800, [](Clip& c) {
                 add(c, {.length = 1.35,
                         .freq = note(-26),
                         .amp = 0.5,
                         .decay = 2.6,
                         .glide = -0.35,
                         .partials = {1, 0.6, 0.45, 0.3, 0.2, 0.12}});
                 add(c, {.start = 0.01,
                         .length = 1.3,
                         .freq = note(-26) * 1.012,
                         .amp = 0.35,
                         .decay = 2.6,
                         .pan = 0.5,
                         .glide = -0.35,
                         .partials = {1, 0.5, 0.3}});
               }});
  // 4: the run is over: a slow falling minor line with a long tail.
  r.push_back({2, 235386, [](Clip& c) {
                 int steps[] = {3, 0, -4, -9};
                 for (int i = 0; i < 4; ++i)
                   add(c, {.start = 0.55 * i,
                           .length = 4.8 - 0.55 * i,
                           .freq = note(steps[i]),
                           .amp = 0.38,
                           .attack = 0.02,
                           .decay = 1.1,
                           .pan = 0.4 - 0.25 * i,
                           .partials = {1, 0.3, 0.15},
                           .vibrato = 0.003});
                 add_echo(c, 0.23, 0.35);
               }});
  // 5: the other ending, and a solved board: a short bright fanfare.
  r.push_back({2, 71226, [](Clip& c) {
                 int steps[] = {3, 7, 10, 15};
                 for (int i = 0; i < 4; ++i)
                   add(c, {.start = 0.08 * i,
                           .length = 1.4 - 0.08 * i,
                           .freq = note(steps[i]),
                           .amp = 0.36,
                           .decay = 2.6,
                           .pan = -0.3 + 0.2 * i,
                           .partials = {1, 0.45, 0.3, 0.15}});
                 add_echo(c, 0.11, 0.22);
               }});
  // 6: the About art: a shimmering glissando of bells.
  r.push_back({2, 90207, [](Clip& c) {
                 for (int i = 0; i < 9; ++i)
                   add(c, {.start = 0.07 * i,
                           .length = 1.8 - 0.07 * i,
                           .freq = note(12 + 2 * i),
                           .amp = 0.22,
                           .decay = 2.2,
                           .pan = std::sin(i * 1.3) * 0.7,
                           .partials = {1, 0.0, 0.2, 0.0, 0.08}});
                 add_echo(c, 0.13, 0.3);
               }});
  // 7: a tower cue: a radio click and a two-note beep.
  r.push_back({2, 63993, [](Clip& c) {
                 add_noise(c, 0, 0.05, 0.5, 60, 0.8, 7);
                 add(c, {.start = 0.08, .length = 0.25, .freq = note(14), .amp = 0.45, .decay = 3, .partials = {1}});
                 add(c, {.start = 0.36, .length = 0.9, .freq = note(9), .amp = 0.45, .decay = 3.2, .partials = {1}});
                 add_echo(c, 0.1, 0.2);
               }});
  // 8: the volume preview: a soft two-note chime.
  r.push_back({2, 96457, [](Clip& c) {
                 add(c, {.length = 1.95,
                         .freq = note(7),
                         .amp = 0.45,
                         .decay = 2.2,
                         .pan = -0.2,
                         .partials = {1, 0, 0.25, 0, 0.1}});
                 add(c, {.start = 0.16,
                         .length = 1.8,
                         .freq = note(14),
                         .amp = 0.35,
                         .decay = 2.4,
                         .pan = 0.25,
                         .partials = {1, 0, 0.2}});
                 add_echo(c, 0.17, 0.25);
               }});
  // 9: a sticky notice: an insistent two-tone alert.
  r.push_back(
      {2, 55296, [](Clip& c) {
         for (int i = 0; i < 2; ++i) {
           add(c, {.start = 0.3 * i, .length = 0.14, .freq = note(17), .amp = 0.4, .decay = 6, .partials = {1, 0.2}});
           add(c, {.start = 0.3 * i + 0.14,
                   .length = 0.5,
                   .freq = note(12),
                   .amp = 0.4,
                   .decay = 5,
                   .partials = {1, 0.2}});
         }
         add_echo(c, 0.12, 0.2);
       }});
  // 10: a page switch: a short airy swish.
  r.push_back({1, 11592, [](Clip& c) {
                 add_noise(c, 0, 0.24, 0.6, 14, 0.18, 3);
                 add(c, {.length = 0.2, .freq = note(19), .amp = 0.15, .decay = 18, .partials = {1}});
               }});
  // 11: a pop with a sparkle after it.
  r.push_back({2, 52738, [](Clip& c) {
                 add(c, {.length = 0.12, .freq = note(0), .amp = 0.6, .decay = 25, .glide = 3});
                 for (int i = 0; i < 3; ++i)
                   add(c, {.start = 0.1 + 0.06 * i,
                           .length = 0.95 - 0.06 * i,
                           .freq = note(24 + 4 * i),
                           .amp = 0.18,
                           .decay = 4,
                           .pan = -0.5 + 0.5 * i,
                           .partials = {1}});
               }});
  // 12: a checklist tick: a soft wooden tap with a pitch.
  r.push_back({1, 23842, [](Clip& c) {
                 add_noise(c, 0, 0.03, 0.3, 90, 0.5, 5);
                 add(c, {.length = 0.49, .freq = note(8), .amp = 0.5, .decay = 9, .partials = {1, 0.15}});
               }});
  // 13: a purchase: a celebratory climbing arpeggio with a chord on top.
  r.push_back({2, 110460, [](Clip& c) {
                 int steps[] = {-2, 2, 5, 10, 14, 17};
                 for (int i = 0; i < 6; ++i)
                   add(c, {.start = 0.07 * i,
                           .length = 2.2 - 0.07 * i,
                           .freq = note(steps[i]),
                           .amp = 0.25,
                           .decay = 1.9,
                           .pan = -0.5 + 0.2 * i,
                           .partials = {1, 0.4, 0.2}});
                 add_echo(c, 0.14, 0.3);
               }});
  // 14..17: a piece snaps into place: four knocks of different pitch.
  const double knocks[] = {-5, -1, 2, 6};
  const std::uint32_t frames[] = {20195, 14497, 10001, 7718};
  for (int k = 0; k < 4; ++k) {
    double pitch = note(static_cast<int>(knocks[k]));
    r.push_back(
        {1, frames[k], [pitch, k](Clip& c) {
           add_noise(c, 0, 0.025, 0.5, 120, 0.7, 21 + k);
           add(c,
               {.length = c.seconds(), .freq = pitch, .amp = 0.55, .decay = 22.0 + 6.0 * k, .partials = {1, 0.5, 0.1}});
         }});
  }
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tarnwick_sfxgen <folder>\n");
    return 2;
  }
  auto list = recipes();
  for (std::size_t i = 0; i < list.size(); ++i) {
    Clip c(list[i].channels, list[i].frames);
    list[i].make(c);
    char name[32];
    std::snprintf(name, sizeof name, "/sfx%02zu.wav", i);
    write_wav(std::string(argv[1]) + name, c, 0.8);
  }
  return 0;
}
