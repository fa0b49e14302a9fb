#pragma once
// HTML fragments of the service to rich text. Never fails: the HTML parser
// repairs malformed markup, unknown markup loses only its formatting.
#include <optional>
#include <string>
#include <string_view>

#include "rich/doc.h"
#include "ui/core/color.h"

namespace rich {

// Scheme and host of the service's site, put in front of links that begin
// with "/". Taken from the built-in service address.
std::string_view default_site_origin();

RichDoc parse(std::string_view html, std::string_view site_origin = default_site_origin());

// Every run of Unicode white space becomes one plain space; nothing is removed.
std::string collapse_ws(std::string_view text);

// Trims text at the edges of the list and next to breaks, dropping emptied texts.
void trim(Spans& spans);
// trim, then breaks removed from both ends, then trim again.
void trim_breaks(Spans& spans);

// "#" and exactly six hexadecimal digits (a pair may also be "+" and one
// digit), or none.
std::optional<ui::Color> parse_hex_color_strict(std::optional<std::string_view> text);

}  // namespace rich
