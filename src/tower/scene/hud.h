#pragma once
// Rows of the tower game's heads-up display: pips, the strike tally, the
// badges of a wave's arrivals, and the preview of the next wave.
#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "ui/core/color.h"
#include "ui/widget/linear.h"

namespace tower {

// One 6 x 6 round pip per index in [begin, end): those below `filled` in the
// fill colour, the others in the empty colour at alpha 0.35.
ui::Row hud_pip_row(std::uint32_t begin, std::uint32_t end, std::uint32_t filled, ui::Color fill, ui::Color empty,
                    ui::Row row);

// One tally mark per allowed strike in [begin, end); the newest strike red
// while `blink`, earlier ones grey (darker on the dark theme), the rest `base`.
ui::Row hud_strike_pips(std::uint32_t begin, std::uint32_t end, std::uint32_t strikes, bool blink, bool dark,
                        ui::Color base, ui::Row row);

// One 7 x 16 badge per arrival of the wave, coloured by its queue status.
ui::Row hud_wave_pips(std::span<const std::uint8_t> queue_status, ui::Color pending, ui::Color flying, ui::Row row);

// One block per (title, subtitle): "NEXT WAVE · title" over the subtitle.
ui::Column next_wave_rows(std::span<const std::pair<std::string, std::string>> rows, ui::Color subtitle,
                          ui::Column column);

}  // namespace tower
