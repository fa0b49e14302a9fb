/*
 * Encodes a grid of 16-bit grey samples as a complete PNG held in memory. Each row is split into
 * big-endian bytes, run through all five PNG filters and stored as the lowest-scoring result
 * behind its filter number. The rows are then compressed together with zlib and wrapped in chunks.
 * samples must hold width times height values, row by row from the top.
 */
#include "png.h"

#include <zlib.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace author {

namespace {

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

void chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& body) {
  put32(out, static_cast<std::uint32_t>(body.size()));
  // The checksum covers type and body but not the length, so its start is marked after the length
  // is written.
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  const auto crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
  put32(out, static_cast<std::uint32_t>(crc));
}

// Ties must go to a, then b, then c, as a decoder repeats the same choice. For a 10, b 20 and c
// 12, p is 18 and b wins at distance 2.
int paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

}  // namespace

std::vector<std::uint8_t> encode_gray16_png(std::uint32_t width, std::uint32_t height,
                                            const std::vector<std::uint16_t>& samples) {
  const std::size_t stride = std::size_t(width) * 2;
  std::vector<std::uint8_t> rows((stride + 1) * height);
  // previous starts as zeros, which is what PNG assumes above the first row.
  std::vector<std::uint8_t> line(stride), previous(stride, 0), filtered(stride), best(stride);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::uint16_t v = samples[std::size_t(y) * width + x];
      line[2 * x] = static_cast<std::uint8_t>(v >> 8);
      line[2 * x + 1] = static_cast<std::uint8_t>(v);
    }
    // The filter with the smallest sum of magnitudes, as encoders commonly choose.
    long best_score = -1;
    int best_type = 0;
    for (int type = 0; type < 5; ++type) {
      long score = 0;
      for (std::size_t i = 0; i < stride; ++i) {
        // A pixel takes two bytes, so the matching byte to the left lies two back.
        const int a = i >= 2 ? line[i - 2] : 0, b = previous[i], c = i >= 2 ? previous[i - 2] : 0;
        int pred = 0;
        switch (type) {
          case 1:
            pred = a;
            break;
          case 2:
            pred = b;
            break;
          case 3:
            pred = (a + b) / 2;
            break;
          case 4:
            pred = paeth(a, b, c);
            break;
          default:
            break;
        }
        // The difference wraps modulo 256: 3 - 5 is stored as 254, and the signed cast below
        // scores it as 2.
        filtered[i] = static_cast<std::uint8_t>(line[i] - pred);
        score += std::abs(static_cast<int>(static_cast<std::int8_t>(filtered[i])));
      }
      if (best_score < 0 || score < best_score) {
        best_score = score;
        best_type = type;
        best = filtered;
      }
    }
    std::uint8_t* row = rows.data() + std::size_t(y) * (stride + 1);
    row[0] = static_cast<std::uint8_t>(best_type);
    std::copy(best.begin(), best.end(), row + 1);
    // The next row is predicted from the raw bytes, not the filtered ones.
    previous = line;
  }
  // size starts as the worst case and compress2 lowers it to the length used, which the resize
  // below relies on.
  uLongf size = compressBound(static_cast<uLong>(rows.size()));
  std::vector<std::uint8_t> packed(size);
  if (compress2(packed.data(), &size, rows.data(), static_cast<uLong>(rows.size()), 9) != Z_OK) {
    throw std::runtime_error("compression failed");
  }
  packed.resize(size);

  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::uint8_t> header;
  put32(header, width);
  put32(header, height);
  header.insert(header.end(), {16, 0, 0, 0, 0});  // depth 16, grey, deflate, adaptive filters, not interlaced
  chunk(out, "IHDR", header);
  chunk(out, "IDAT", packed);
  chunk(out, "IEND", {});
  return out;
}

}  // namespace author
