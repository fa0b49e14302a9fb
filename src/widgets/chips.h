#pragma once
// Small framed pieces: version and update chips, badges, release-note lines
// and the card with a coloured left edge.
#include <cstdint>
#include <optional>
#include <string_view>

#include "catalog/version.h"
#include "palette/palette.h"
#include "ui/widget/widget.h"

namespace widgets {

// The light gold of the newer version on an update badge.
inline constexpr ui::Color kBadgeGold{1.0f, 0.843137f, 0.415686f, 1};

ui::AnyElement version_chip(const catalog::Version& version, const Palette& palette);
ui::AnyElement update_chip(const catalog::Version& installed, const catalog::Version& newer, const Palette& palette);
ui::AnyElement update_badge(const std::optional<catalog::Version>& installed, const catalog::Version& newer,
                            float alpha);
ui::AnyElement count_badge(std::uint64_t count, const Palette& palette);
ui::AnyElement release_line(std::string_view text, const ui::Color& bullet, const Palette& palette, bool sub);
ui::AnyElement stripe_card(ui::AnyElement content, const ui::Color& color, const Palette& palette);

}  // namespace widgets
