// Draws the program's window icon, a 256 x 256 RGBA PNG:
// tarnwick_icongen <file.png>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Computes the icon point by point and writes the PNG by hand, leaving only compression and
// checksums to zlib. The main function tests 16 points in each pixel against a rounded square, a
// ring and a polygon, averages them into straight-alpha bytes, then compresses the rows and wraps
// them in chunks. Chunks are appended to one string, so the order of the calls is the order in the
// file.
struct P {
  double x, y;
};

// Even-odd test: each edge crossed by a ray running right from the point flips the answer. The
// first condition is true only when the two ends lie on different sides of y, so a horizontal edge
// is skipped and the division never gets a zero.
bool inside(const std::vector<P>& poly, double x, double y) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    if (((poly[i].y > y) != (poly[j].y > y)) &&
        (x < (poly[j].x - poly[i].x) * (y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x))
      in = !in;
  }
  return in;
}

bool in_rounded(double x, double y, double l, double t, double r, double b, double radius) {
  if (x < l || x > r || y < t || y > b) return false;
  // Inside the corner squares this gives the centre of the corner's arc; along the straight sides
  // at least one distance becomes zero. The clamp needs a radius of at most half the box, as with
  // 42 in a box 216 wide.
  double cx = std::clamp(x, l + radius, r - radius), cy = std::clamp(y, t + radius, b - radius);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

void chunk(std::string& out, const char* type, const std::string& data) {
  auto u32 = [&](std::uint32_t v) {
    out += static_cast<char>(v >> 24);
    out += static_cast<char>(v >> 16);
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v);
  };
  u32(static_cast<std::uint32_t>(data.size()));
  // The checksum covers type and data together, while the length written before counts the data
  // alone.
  std::string body = std::string(type, 4) + data;
  out += body;
  u32(static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tarnwick_icongen <file.png>\n");
    return 2;
  }
  const int n = 256, ss = 4;
  // An aircraft seen from above, nose up, in the brand gold.
  const std::vector<P> plane = {{128, 34},  {139, 52},  {141, 100}, {214, 138}, {214, 154}, {141, 136},
                                {139, 186}, {166, 204}, {166, 214}, {128, 206}, {90, 214},  {90, 204},
                                {117, 186}, {115, 136}, {42, 154},  {42, 138},  {115, 100}, {117, 52}};
  std::vector<std::uint8_t> rgba(n * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < ss; ++sy)
        for (int sx = 0; sx < ss; ++sx) {
          double px = x + (sx + 0.5) / ss, py = y + (sy + 0.5) / ss;
          if (!in_rounded(px, py, 8, 8, 248, 248, 52)) continue;
          double t = py / n;
          double cr = 0x1C + (0x2A - 0x1C) * t, cg = 0x1C + (0x2A - 0x1C) * t, cb = 0x20 + (0x2E - 0x20) * t;
          // A thin gold ring inside the edge.
          bool ring = in_rounded(px, py, 20, 20, 236, 236, 42) && !in_rounded(px, py, 26, 26, 230, 230, 36);
          if (ring || inside(plane, px, py)) cr = 0xC2, cg = 0x99, cb = 0x1E;
          r += cr;
          g += cg;
          b += cb;
          a += 255;
        }
      const double k = 1.0 / (ss * ss);
      std::uint8_t* p = &rgba[(y * n + x) * 4];
      double alpha = a * k;
      // Straight alpha: colour averaged over the covered samples only.
      double cover = alpha / 255;
      // With 4 of 16 samples covered in gold, the red sum is 4 x 194 = 776 and cover is 0.25, so
      // 776 / 16 / 0.25 gives back 194, with alpha 64. An uncovered pixel would divide by zero,
      // hence the test.
      p[0] = static_cast<std::uint8_t>(cover > 0 ? std::lround(r * k / cover) : 0);
      p[1] = static_cast<std::uint8_t>(cover > 0 ? std::lround(g * k / cover) : 0);
      p[2] = static_cast<std::uint8_t>(cover > 0 ? std::lround(b * k / cover) : 0);
      p[3] = static_cast<std::uint8_t>(std::lround(alpha));
    }
  std::string raw;
  for (int y = 0; y < n; ++y) {
    // Each PNG row starts with a filter byte; 0 means unfiltered, so a row takes 1025 bytes.
    raw += '\0';
    raw.append(reinterpret_cast<const char*>(&rgba[y * n * 4]), n * 4);
  }
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), 9);
  // The buffer had the worst-case size; compress2 has since stored the real length in size.
  packed.resize(size);
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  // PNG integers are big-endian, so the highest byte goes first.
  for (std::uint32_t v : {std::uint32_t(n), std::uint32_t(n)})
    for (int s = 24; s >= 0; s -= 8) ihdr += static_cast<char>(v >> s);
  // The length 5 is needed because the literal contains zero bytes, at which a plain conversion
  // would stop.
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
  chunk(png, "IHDR", ihdr);
  chunk(png, "IDAT", packed);
  chunk(png, "IEND", "");
  std::ofstream(argv[1], std::ios::binary) << png;
  return 0;
}
