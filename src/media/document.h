#pragma once
// Whether downloaded bytes are what a document's name says they are. The
// cache holds documents beside pictures (the products' checklists), and a
// file on disk is never fetched again, so an error page, an empty answer or
// one cut short must not stand for one.
#include <filesystem>
#include <string_view>

namespace media {

// Whether a file's name ends in `ext` (with its dot), any letter case.
bool extension_is(const std::filesystem::path& file, std::string_view ext);
// A JSON document by its name (".json", any letter case).
bool is_json_name(const std::filesystem::path& file);
// One whole JSON document: UTF-8 text without a NUL byte or a byte-order
// mark, an object or an array nested at most as deep as a checklist may be
// (128 levels, its outermost one counted), followed by white space only.
bool whole_json_document(std::string_view bytes);

// Deletes a file of the media folder that turned out not to read as what it
// stands for, so that the next batch fetches it again; a line on standard
// error says so. Files outside the media folder and every file in mirror mode
// are left alone.
void discard(const std::filesystem::path& file, std::string_view why);

}  // namespace media
