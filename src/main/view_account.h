#pragma once
// The account page's views, a pure function of the state.
#include <cstdint>
#include <string>
#include <vector>

#include "account/account.h"
#include "main/app.h"
#include "ui/widget/element.h"

namespace account {
// The account area below the page header: sign-in, waiting, or the account.
ui::Element<::Message> page(const App& app, const Palette& palette, float width);
ui::Element<::Message> header_view(const App& app, const Palette& palette);
std::string freshness_text(const State& state, Clock::time_point now);
std::uint64_t minutes_left(Clock::time_point deadline, Clock::time_point now);
std::size_t card_columns(float width);
std::string count_text(std::uint64_t n);
std::vector<ui::AnyElement> owned_cards(const api::Me& me, const App& app, const Palette& p);
}  // namespace account
