#pragma once
// Rendering a client's frame without a window: tests, the gallery and the
// screenshot of a window larger than its screen.
#include <QImage>
#include <filesystem>

#include "ui/render/qpainter_painter.h"
#include "ui/runtime/host.h"

namespace ui::qt {

// The frame of `client` at `layout_size` layout units and `scale` physical
// pixels per unit, on a transparent background unless `background` is set.
QImage render_frame(runtime::WindowClient& client, Size layout_size, float scale,
                    render::RenderContext* context = nullptr, std::optional<Color> background = std::nullopt);
// Draws with a bare painter function (sheets of the gallery, tests).
QImage render_painter(Size layout_size, float scale, const std::function<void(Painter&)>& draw,
                      render::RenderContext* context = nullptr, std::optional<Color> background = std::nullopt);
bool save_png(const QImage& image, const std::filesystem::path& path);
// Straight RGBA bytes of a frame, as window screenshots carry them.
runtime::Screenshot to_screenshot(const QImage& frame, float scale);

}  // namespace ui::qt
