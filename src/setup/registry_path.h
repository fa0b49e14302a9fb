#pragma once
// The program named by a registry command text (an uninstall string or an
// icon value).
#include <filesystem>
#include <string_view>

// Trimmed; a quoted start gives the text up to the next quote, otherwise the
// text before the first comma (an icon index). An unquoted command with
// arguments stays whole. Never fails.
std::filesystem::path registry_program_path(std::string_view command);

namespace setup {
// The same as text (UTF-8).
std::string registry_program_text(std::string_view command);
}  // namespace setup
