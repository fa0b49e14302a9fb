// The memory a board of the largest box takes: its picture (a feed picture
// of 4000 x 2250 brought to the board at full scale), the peek copy and the
// 510 piece bitmaps, then one frame of the whole table drawn through the
// toolkit's painter. Pieces are handed over premultiplied, so the renderer
// draws them where they are.
// Reported as the rise of the peak resident size, against the plain way of
// the same work in the same run: a float copy of the whole picture for the
// resize and every piece bitmap kept at its full margin, as straight RGBA the
// renderer copies.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

#include "../support/qt_app.h"
#include "jigsaw/cut.h"
#include "jigsaw/list/list.h"
#include "jigsaw/pieces.h"
#include "jigsaw/play.h"
#include "jigsaw/state.h"
#include "jigsaw/view/canvases.h"
#include "ui/render/image_codec.h"
#include "ui/render/qpainter_painter.h"
#include "ui/render/services.h"

namespace {

using namespace jigsaw;

constexpr int kW = 1920, kH = 1080;

// Peak resident bytes since the last reset (Linux: VmHWM, reset through
// clear_refs).
std::size_t peak_bytes() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
  return 0;
}
std::size_t resident_bytes() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
  return 0;
}
void reset_peak() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

const std::vector<std::uint8_t>& feed_picture() {
  static const std::vector<std::uint8_t> bytes = [] {
    ui::ImageHandle::Rgba p{4000, 2250, std::vector<std::uint8_t>(std::size_t(4000) * 2250 * 4)};
    for (std::uint32_t y = 0; y < p.height; ++y)
      for (std::uint32_t x = 0; x < p.width; ++x) {
        std::uint8_t* px = &p.pixels[(std::size_t(y) * p.width + x) * 4];
        px[0] = std::uint8_t(x / 16), px[1] = std::uint8_t(y / 9), px[2] = std::uint8_t((x + y) / 25), px[3] = 255;
      }
    return *ui::encode_image(p, "jpg");
  }();
  return bytes;
}

// The plain resize: the horizontal pass of the whole picture into floats
// before the vertical one.
std::vector<std::uint8_t> plain_resize(const pieces::Picture& p, std::uint32_t nw, std::uint32_t nh) {
  std::vector<float> mid(std::size_t(nw) * p.height * 4);
  for (std::uint32_t y = 0; y < p.height; ++y)
    for (std::uint32_t x = 0; x < nw; ++x)
      for (int c = 0; c < 4; ++c)
        mid[(std::size_t(y) * nw + x) * 4 + c] = p.rgba[(std::size_t(y) * p.width + x * p.width / nw) * 4 + c];
  benchmark::DoNotOptimize(mid.data());
  return pieces::resize_cubic(p.rgba, p.width, p.height, nw, nh);
}

// A bitmap with its full margin: the trimmed piece image put back into the
// whole rect.
pieces::PieceBitmap untrimmed(pieces::PieceBitmap b, float s) {
  const auto& trimmed = std::get<ui::ImageHandle::Premultiplied>(*b.piece.source());
  const auto W = static_cast<std::uint32_t>(std::lround(b.width * s));
  const auto H = static_cast<std::uint32_t>(std::lround(b.height * s));
  const auto ox = static_cast<std::uint32_t>(std::lround((b.piece_x - b.x) * s));
  const auto oy = static_cast<std::uint32_t>(std::lround((b.piece_y - b.y) * s));
  // The plain way also hands the renderer straight RGBA, which it copies.
  std::vector<std::uint8_t> full(std::size_t(W) * H * 4, 0);
  for (std::uint32_t y = 0; y < trimmed.height && oy + y < H; ++y)
    for (std::uint32_t x = 0; x < trimmed.width && ox + x < W; ++x) {
      const std::uint32_t v = (*trimmed.pixels)[std::size_t(y) * trimmed.width + x], a = v >> 24;
      std::uint8_t* o = &full[(std::size_t(oy + y) * W + ox + x) * 4];
      for (int c = 0; c < 3; ++c) o[c] = std::uint8_t(a ? std::min(255u, ((v >> (16 - 8 * c)) & 0xff) * 255 / a) : 0);
      o[3] = std::uint8_t(a);
    }
  b.piece = ui::ImageHandle::from_rgba(W, H, std::move(full));
  b.piece_x = b.x, b.piece_y = b.y, b.piece_w = b.width, b.piece_h = b.height;
  return b;
}

// Opens the largest box from the feed picture and draws one frame; answers
// the rise of the peak resident size.
std::size_t board_peak(bool plain) {
  const JigsawBox* largest = nullptr;
  for (const JigsawBox& box : list::builtin())
    if (!largest || box.cols * box.rows > largest->cols * largest->rows) largest = &box;
  const std::size_t before = resident_bytes();
  reset_peak();
  {
    Board b;
    b.geometry = std::make_shared<const cut::Cut>(cut::Cut::make(largest->cols, largest->rows, largest->seed));
    b.piece_polygons = std::make_shared<const std::vector<cut::Outline>>(cut::outlines(*b.geometry));
    b.groups = play::scatter(*b.geometry, largest->seed).groups;
    auto decoded = pieces::decode_unscaled(feed_picture());
    const float scale = largest->cols * largest->rows >= 500 ? 1.0f : 0.75f;
    std::optional<pieces::Picture> picture;
    if (plain) {
      pieces::Picture p = *decoded;
      const auto nw = static_cast<std::uint32_t>(std::lround(3840 * scale));
      const auto nh = static_cast<std::uint32_t>(std::lround(2160 * scale));
      p.rgba = plain_resize(*decoded, nw, nh);
      p.width = nw, p.height = nh, p.scale = scale;
      picture = std::move(p);
    } else {
      picture = pieces::fit_to_board(std::move(*decoded), scale);
    }
    decoded.reset();
    auto peek = pieces::peek_image(*picture);
    b.peek_picture = plain ? ui::ImageHandle::from_rgba(peek.width, peek.height, std::move(peek.pixels))
                           : pieces::premultiplied_handle(peek);
    for (std::uint16_t r = 0; r < b.geometry->rows; ++r)
      for (std::uint16_t c = 0; c < b.geometry->cols; ++c) {
        const Cell cell{r, c};
        auto bmp = pieces::render_piece(*picture, *b.geometry, std::span<const Cell>(&cell, 1));
        if (bmp && plain) bmp = untrimmed(std::move(*bmp), scale);
        b.piece_images.push_back(std::move(bmp));
      }
    b.picture = std::make_shared<const pieces::Picture>(std::move(*picture));
    b.loading = false;
    *b.view_size = {float(kW), float(kH)};
    QImage image(kW, kH, QImage::Format_ARGB32_Premultiplied);
    ui::render::RenderContext context;
    ui::canvas::Frame frame({float(kW), float(kH)});
    draw_table(frame, b, Palette::dark_table());
    const auto geometry = std::move(frame).into_geometry();
    QPainter qp(&image);
    ui::render::QPainterPainter p(qp, 1, context);
    p.draw_geometry(geometry, {0, 0});
    qp.end();
    benchmark::DoNotOptimize(image.bits());
  }
  const std::size_t peak = peak_bytes();
  return peak > before ? peak - before : 0;
}

// Each way runs in a process of its own, so neither inherits the pages the
// other left resident.
std::size_t in_child(bool plain) {
  int fds[2];
  if (pipe(fds) != 0) return 0;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    bench::qt_app();
    const std::size_t peak = board_peak(plain);
    (void)!write(fds[1], &peak, sizeof peak);
    _exit(0);
  }
  close(fds[1]);
  std::size_t peak = 0;
  if (read(fds[0], &peak, sizeof peak) != sizeof peak) peak = 0;
  close(fds[0]);
  waitpid(pid, nullptr, 0);
  return peak;
}

void BM_LargestBoardPeakMemory(benchmark::State& state) {
  feed_picture();
  std::size_t ours = 0, plain = 0;
  for (auto _ : state) {
    plain = in_child(true);
    ours = in_child(false);
  }
  state.counters["peak_MB"] = double(ours) / (1 << 20);
  state.counters["plain_peak_MB"] = double(plain) / (1 << 20);
  state.counters["ratio"] = plain ? double(ours) / double(plain) : 0;
}
BENCHMARK(BM_LargestBoardPeakMemory)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
