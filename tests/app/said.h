/*
 * Turns a message into one line of text: the demangled type name of whatever the variant holds,
 * then the fields that text adds for some kinds. A kind without a branch there reads as its name
 * alone, so two such messages with different payloads give equal texts. An empty optional reads
 * "nothing", which lets a case expect that no message was sent.
 */
#pragma once
// A message as a table of cases names it: its kind, then the payload that
// tells two messages of that kind apart, so that an expected message and a
// sent one compare as texts and a failure prints both.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <typeinfo>

#include "main/message.h"

namespace said {

// The demangler allocates its result with malloc, hence std::free as the deleter. The name keeps
// its namespaces; if demangling fails the raw type name is returned, so the result still tells
// kinds apart.
inline std::string kind(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

inline const char* sim(Simulator s) { return s == Simulator::fs2024 ? "fs2024" : "fs2020"; }

inline std::string text(const Message& m) {
  return std::visit(
      [](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        // The stream prints bools as 1 or 0 and a zoom of 1.25 as "1.25".
        std::ostringstream out;
        out << kind(typeid(T));
        // These tests must be constexpr: v.page exists only in some kinds, and a plain if would
        // have to compile for all of them.
        if constexpr (std::is_same_v<T, msg::Navigate>) out << ' ' << page_title(v.page);
        if constexpr (std::is_same_v<T, msg::DismissNotice>) out << ' ' << v.id;
        if constexpr (std::is_same_v<T, msg::DragResize>) out << ' ' << int(v.direction);
        if constexpr (std::is_same_v<T, msg::SetTheme>) out << ' ' << int(v.theme);
        if constexpr (std::is_same_v<T, msg::SetZoom>) out << ' ' << v.zoom;
        if constexpr (std::is_same_v<T, msg::SetSoundVolume>) out << ' ' << v.volume;
        if constexpr (std::is_same_v<T, msg::SetAboutEvent>) out << ' ' << int(v.event);
        if constexpr (std::is_same_v<T, msg::SetNewcomerView>) out << ' ' << v.on;
        if constexpr (std::is_same_v<T, msg::SetSimulatorShown>) out << ' ' << sim(v.sim) << ' ' << v.shown;
        if constexpr (std::is_same_v<T, msg::SetSimulator> || std::is_same_v<T, msg::PickCommunityFolder> ||
                      std::is_same_v<T, msg::ClearCommunityFolder> || std::is_same_v<T, msg::OpenDownloads>)
          out << ' ' << sim(v.sim);
        if constexpr (std::is_same_v<T, msg::Library>) {
          const library::Message& inner = library::innermost(v.message);
          out << ' ' << kind(std::visit([](const auto& i) -> const std::type_info& { return typeid(i); }, inner));
          if (const auto* app = std::get_if<library::msg::App>(&inner))
            if (const auto* manage = std::get_if<library::request::ManageInstalls>(&app->request))
              out << ' ' << manage->slug << ' ' << sim(manage->sim);
        }
        return out.str();
      },
      m);
}

inline std::string text(const std::optional<Message>& m) { return m ? text(*m) : std::string("nothing"); }

}  // namespace said
