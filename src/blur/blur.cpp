#include "blur/blur.h"

#include <algorithm>
#include <cmath>

namespace blur {

namespace {

constexpr float luma_of(float r, float g, float b) { return 0.299f * r + 0.587f * g + 0.114f * b; }

std::uint8_t truncate_to_byte(float v) {
  if (!(v > 0)) return 0;  // also NaN
  if (v >= 255) return 255;
  return static_cast<std::uint8_t>(v);
}

// Block average of `factor` by `factor` source pixels into a w' by h' float
// picture: rows outer, columns inner, edges clamped, bytes past the buffer 0.
std::vector<float> block_average(std::span<const std::uint8_t> pixels, std::uint32_t width, std::uint32_t height,
                                 std::uint32_t top, std::uint32_t factor, std::uint32_t out_w, std::uint32_t out_h) {
  std::vector<float> out(std::size_t(out_w) * out_h * 4, 0.f);
  const float divisor = static_cast<float>(std::uint64_t(factor) * factor);
  const std::size_t length = pixels.size();
  const std::size_t row_bytes = std::size_t(width) * 4;
  auto source_row = [&](std::uint32_t y, std::uint32_t j) {
    return static_cast<std::size_t>(
               std::min<std::uint64_t>(std::uint64_t(top) + std::uint64_t(y) * factor + j, height - 1)) *
           row_bytes;
  };
  auto source_column = [&](std::uint32_t x, std::uint32_t i) {
    return static_cast<std::size_t>(std::min<std::uint64_t>(std::uint64_t(x) * factor + i, width - 1)) * 4;
  };
  auto byte_at = [&](std::size_t at) -> std::uint8_t { return at < length ? pixels[at] : 0; };

  if (factor > 256) {
    // Sums may leave the integers a float holds exactly: add floats in block order.
    for (std::uint32_t y = 0; y < out_h; ++y)
      for (std::uint32_t x = 0; x < out_w; ++x)
        for (std::size_t c = 0; c < 4; ++c) {
          float sum = 0.f;
          for (std::uint32_t j = 0; j < factor; ++j)
            for (std::uint32_t i = 0; i < factor; ++i) sum += byte_at(source_row(y, j) + source_column(x, i) + c);
          out[(std::size_t(y) * out_w + x) * 4 + c] = sum / divisor;
        }
    return out;
  }
  // Every partial sum of a block is an integer below 2^24, which a float holds
  // exactly, so adding integers in any order gives the very floats of the sum in
  // block order. Each output row first sums its `factor` source rows per byte.
  std::vector<std::uint32_t> column_sums(row_bytes);
  for (std::uint32_t y = 0; y < out_h; ++y) {
    std::fill(column_sums.begin(), column_sums.end(), 0u);
    for (std::uint32_t j = 0; j < factor; ++j) {
      const std::size_t start = source_row(y, j);
      if (start >= length) continue;  // the whole row reads as zeros
      const std::size_t n = std::min(row_bytes, length - start);
      const std::uint8_t* __restrict row = pixels.data() + start;
      std::uint32_t* __restrict sums = column_sums.data();
      for (std::size_t k = 0; k < n; ++k) sums[k] += row[k];
    }
    float* acc = out.data() + std::size_t(y) * out_w * 4;
    for (std::uint32_t x = 0; x < out_w; ++x) {
      std::uint32_t s[4] = {0, 0, 0, 0};
      for (std::uint32_t i = 0; i < factor; ++i) {
        const std::uint32_t* p = column_sums.data() + source_column(x, i);
        for (std::size_t c = 0; c < 4; ++c) s[c] += p[c];
      }
      for (std::size_t c = 0; c < 4; ++c) acc[std::size_t(x) * 4 + c] = static_cast<float>(s[c]) / divisor;
    }
  }
  return out;
}

// One box pass from `source` into `out`, both width x height x 4 floats; every
// float of `out` is written.
void pass_into(const float* source, float* out, unsigned width, unsigned height, bool horizontal, int radius) {
  if (width == 0 || height == 0) return;
  const float divisor = static_cast<float>(2 * static_cast<long long>(radius) + 1);
  const long long r = radius;
  const float* __restrict src = source;
  float* __restrict dst = out;
  if (horizontal) {
    const long long last = static_cast<long long>(width) - 1;
    const std::size_t row = std::size_t(width) * 4;
    // Positions whose window needs no clamping at either end.
    const long long inner_from = std::max(r, -r - 1);
    const long long inner_to = std::min(last - r - 1, last + r);  // inclusive
    // Rows in groups: the running sums of one row depend on each other, those
    // of different rows do not, so several rows at once keep the CPU busy.
    auto rows = [&]<std::size_t G>(std::size_t y0) {
      const float* lines[G];
      float* outs[G];
      for (std::size_t g = 0; g < G; ++g) {
        lines[g] = src + (y0 + g) * row;
        outs[g] = dst + (y0 + g) * row;
      }
      float sum[G][4];
      for (std::size_t g = 0; g < G; ++g)
        for (int c = 0; c < 4; ++c) sum[g][c] = -0.f;
      for (long long k = -r; k <= r; ++k) {
        const std::size_t at = std::size_t(std::clamp(k, 0LL, last)) * 4;
        for (std::size_t g = 0; g < G; ++g)
          for (int c = 0; c < 4; ++c) sum[g][c] += lines[g][at + c];
      }
      auto step = [&](long long pos, std::size_t in, std::size_t gone) {
        for (std::size_t g = 0; g < G; ++g)
          for (int c = 0; c < 4; ++c) {
            outs[g][pos * 4 + c] = sum[g][c] / divisor;
            sum[g][c] = sum[g][c] + (lines[g][in + c] - lines[g][gone + c]);
          }
      };
      auto clamped = [&](long long k) { return std::size_t(std::clamp(k, 0LL, last)) * 4; };
      long long pos = 0;
      for (; pos <= last && pos < inner_from; ++pos) step(pos, clamped(pos + r + 1), clamped(pos - r));
      for (; pos <= inner_to; ++pos) step(pos, std::size_t(pos + r + 1) * 4, std::size_t(pos - r) * 4);
      for (; pos <= last; ++pos) step(pos, clamped(pos + r + 1), clamped(pos - r));
    };
    std::size_t y = 0;
    for (; y + 4 <= height; y += 4) rows.template operator()<4>(y);
    for (; y < height; ++y) rows.template operator()<1>(y);
  } else {
    // Columns are walked a row at a time, all columns at once, so the memory
    // is read in order; each column's sums follow the same steps.
    const long long last = static_cast<long long>(height) - 1;
    const std::size_t row = std::size_t(width) * 4;
    auto line = [&](long long k) { return src + std::clamp(k, 0LL, last) * row; };
    std::vector<float> sum(row, -0.f);
    for (long long k = -r; k <= r; ++k) {
      const float* p = line(k);
      for (std::size_t i = 0; i < row; ++i) sum[i] += p[i];
    }
    for (long long pos = 0; pos <= last; ++pos) {
      const float* __restrict in = line(pos + r + 1);
      const float* __restrict gone = line(pos - r);
      float* __restrict o = dst + pos * row;
      float* __restrict s = sum.data();
      for (std::size_t i = 0; i < row; ++i) {
        o[i] = s[i] / divisor;
        s[i] = s[i] + (in[i] - gone[i]);
      }
    }
  }
}

}  // namespace

Rgba shrink_blur(std::span<const std::uint8_t> pixels, std::uint32_t width, std::uint32_t height, std::uint32_t top,
                 std::uint32_t factor, unsigned radius) {
  const std::uint32_t top_rows = std::min(top, height);
  const std::uint32_t out_w = std::max<std::uint32_t>(width / factor, 1);
  const std::uint32_t out_h = std::max<std::uint32_t>((height - top_rows) / factor, 1);
  std::vector<float> floats;
  if (width == 0 || height == 0) {
    // Nothing to read: every byte lies past the end and reads as 0.
    floats.assign(std::size_t(out_w) * out_h * 4, 0.f);
  } else {
    floats = block_average(pixels, width, height, top_rows, factor, out_w, out_h);
  }
  const int r = static_cast<int>(std::min<unsigned>(radius, 1u << 30));
  // Two buffers in turn: each pass writes every float of the other one.
  std::vector<float> other(floats.size());
  for (int round = 0; round < 3; ++round) {
    pass_into(floats.data(), other.data(), out_w, out_h, true, r);
    pass_into(other.data(), floats.data(), out_w, out_h, false, r);
  }
  return {out_w, out_h, floats_to_rgba8(std::move(floats))};
}

std::vector<float> box_pass(std::span<const float> source, unsigned width, unsigned height, bool horizontal,
                            int radius) {
  const std::size_t full = std::size_t(width) * height * 4;
  if (source.size() < full) {
    // Floats past the end of a short buffer read as 0; the result keeps its length.
    std::vector<float> padded(source.begin(), source.end());
    padded.resize(full, 0.f);
    std::vector<float> out = box_pass(padded, width, height, horizontal, radius);
    out.resize(source.size());
    return out;
  }
  std::vector<float> out(source.size(), 0.f);
  pass_into(source.data(), out.data(), width, height, horizontal, radius);
  return out;
}

std::vector<std::uint8_t> floats_to_rgba8(std::vector<float>&& floats) {
  std::vector<float> consumed = std::move(floats);
  std::vector<std::uint8_t> out(consumed.size());
  const float* in = consumed.data();
  std::uint8_t* o = out.data();
  for (std::size_t i = 0; i < consumed.size(); ++i) {
    // Clamping first changes no result (NaN goes to 0); rounding half away
    // from zero is then the whole part plus one from a half up, and
    // v - trunc(v) is exact.
    float v = in[i] > 0.f ? in[i] : 0.f;
    v = v < 255.f ? v : 255.f;
    const auto whole = static_cast<std::uint32_t>(v);
    o[i] = static_cast<std::uint8_t>(whole + (v - static_cast<float>(whole) >= 0.5f ? 1u : 0u));
  }
  return out;
}

void grade(std::span<std::uint8_t> pixels) {
  const std::size_t count = pixels.size() / 4;
  std::uint8_t* px = pixels.data();
  for (std::size_t p = 0; p < count; ++p) {
    std::uint8_t* q = px + p * 4;
    const float r = q[0], g = q[1], b = q[2];
    const float l = luma_of(r, g, b);
    const float in[3] = {r, g, b};
    for (std::size_t c = 0; c < 3; ++c) {
      float v = ((in[c] - l) * 1.4f + l) * 1.12f + 6.f;
      v = v > 0.f ? v : 0.f;
      v = v < 255.f ? v : 255.f;
      q[c] = static_cast<std::uint8_t>(v);
    }
  }
}

std::vector<std::uint8_t> to_luma(std::span<const std::uint8_t> pixels) {
  std::vector<std::uint8_t> out(pixels.size() / 4);
  for (std::size_t p = 0; p < out.size(); ++p) {
    const std::uint8_t* px = pixels.data() + p * 4;
    out[p] = truncate_to_byte(luma_of(px[0], px[1], px[2]));
  }
  return out;
}

}  // namespace blur
