/*
 * Reads a widget tree into plain vectors and turns messages into text, so that tests compare
 * strings and values instead of widgets. shown walks the tree, sorts the widgets it knows by type
 * and calls their handlers with sample input while walking, keeping what they sent. The describe
 * overloads then turn those messages into text, an outer message calling the overload of the
 * message inside it; presses joins both halves for the buttons. sent_up does the same job for a
 * bare handler whose result arrives as std::any, wrapping a screen's message so that it can be
 * described like the rest.
 */
#pragma once
// What a built window view offers, read from its widget tree: its texts with
// their colours, its buttons by label with what a press sends (nothing when
// drawn disabled), its fields, switches, lists and editors with what they
// send, its icons and canvases; and a message as a short text to compare, so
// that an expected message and a sent one compare as texts and a failure
// prints both.
#include <cxxabi.h>

#include <algorithm>
#include <any>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "main/message.h"
#include "ui/widget/button.h"
#include "ui/widget/canvas.h"
#include "ui/widget/image.h"
#include "ui/widget/pick_list.h"
#include "ui/widget/text.h"
#include "ui/widget/text_editor.h"
#include "ui/widget/text_input.h"
#include "ui/widget/toggler.h"
#include "widget_walk.h"

namespace reading {

// A text field: what typing "x" sends and what Enter sends.
struct Field {
  std::string placeholder, value;
  std::optional<std::string> id;
  // Empty when the field has no handler for that event.
  std::optional<Message> typed, submitted;
};
// A drop-down list: its labels, the chosen one and what picking the last sends.
struct List {
  std::vector<std::string> labels;
  std::optional<std::size_t> selected;
  // Empty when the list has no labels or no select handler.
  std::optional<Message> picked_last;
};

// The vectors follow the order of the walk. The entries of texts and colours with the same index
// belong to one widget, so whoever adds to one must add to the other. The canvas programs are
// shared, which keeps them alive after the tree is gone.
struct Shown {
  std::vector<std::string> texts;
  std::vector<ui::Color> colours;               // one per text
  std::vector<walk::Control<Message>> buttons;  // labelled "[icon]" when they hold only an icon
  std::vector<Field> fields;
  std::vector<walk::Control<Message>> switches;
  std::vector<List> lists;
  std::vector<std::optional<Message>> editors;  // what typing "x" sends
  std::vector<std::string> icons;               // the SVG documents
  std::vector<std::shared_ptr<ui::CanvasProgramBase>> canvases;

  bool has(const std::string& t) const { return std::find(texts.begin(), texts.end(), t) != texts.end(); }
  bool has_starting(const std::string& start) const {
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.starts_with(start); });
  }
  // The position in texts is the index into colours. When the same text shows twice, the first
  // one's colour is returned; a text that isn't there gives nullopt.
  std::optional<ui::Color> colour_of(const std::string& t) const {
    const auto it = std::find(texts.begin(), texts.end(), t);
    if (it == texts.end()) return std::nullopt;
    return colours[static_cast<std::size_t>(it - texts.begin())];
  }
  // How many icons hold this SVG fragment.
  std::size_t icons_with(const std::string& fragment) const {
    // Counts documents, not occurrences: an icon that holds the fragment twice still counts once.
    return static_cast<std::size_t>(std::count_if(
        icons.begin(), icons.end(), [&](const std::string& d) { return d.find(fragment) != std::string::npos; }));
  }
  // The programs are stored by their base class, so the cast to CanvasProgram<Program> finds the
  // ones of the wanted kind. A null program casts to null and isn't counted.
  template <class Program>
  std::size_t canvases_of() const {
    return static_cast<std::size_t>(std::count_if(canvases.begin(), canvases.end(), [](const auto& c) {
      return dynamic_cast<const ui::CanvasProgram<Program>*>(c.get()) != nullptr;
    }));
  }
};

// What a handler that takes an argument sends with `arg`.
template <class M, class Handler, class Arg>
std::optional<M> sent_if(const Handler& handler, Arg&& arg) {
  // An unset handler must not be called, so it is answered here with nullopt.
  if (!handler) return std::nullopt;
  return walk::sent_by<M>([&] { return handler(std::forward<Arg>(arg)); });
}

// The handlers run during the walk, with whatever effects they have, so what is recorded is what
// they send for the state the view was built from. A widget of a type not tested for here leaves
// no trace.
inline Shown shown(const ui::AnyElement& root) {
  Shown out;
  walk::each(root, [&](const ui::Widget& w) {
    if (const auto* t = dynamic_cast<const ui::TextWidget*>(&w)) {
      out.texts.push_back(walk::text_of(*t));
      // A text without a colour of its own is recorded as transparent, so that colours stays as
      // long as texts.
      out.colours.push_back(t->color.value_or(ui::Color::transparent()));
    }
    if (dynamic_cast<const ui::ButtonWidget*>(&w)) {
      // The dereference relies on control_of having an answer for a button.
      walk::Control<Message> b = *walk::control_of<Message>(w);
      // A button with neither label nor icon keeps its empty label.
      if (b.label.empty() && !b.icons.empty()) b.label = "[icon]";
      out.buttons.push_back(std::move(b));
    }
    if (const auto* f = dynamic_cast<const ui::TextInputWidget*>(&w))
      out.fields.push_back(
          {f->placeholder, f->value, f->id, sent_if<Message>(f->on_input, "x"), walk::sent_by<Message>(f->on_submit)});
    if (dynamic_cast<const ui::TogglerWidget*>(&w)) out.switches.push_back(*walk::control_of<Message>(w));
    // The last index is size - 1: three labels pick index 2. With no labels the unsigned
    // subtraction would wrap to a huge index, so the handler isn't called then.
    if (const auto* l = dynamic_cast<const ui::PickListWidget*>(&w))
      out.lists.push_back({l->labels, l->selected,
                           l->labels.empty() ? std::nullopt : sent_if<Message>(l->on_select, l->labels.size() - 1)});
    // The editor's handler takes an action rather than a text, so typing is given as an Insert of
    // "x".
    if (const auto* e = dynamic_cast<const ui::TextEditorWidget*>(&w))
      out.editors.push_back(sent_if<Message>(e->on_action, ui::editor::action::Insert{"x"}));
    if (const auto* i = dynamic_cast<const ui::SvgWidget*>(&w)) out.icons.emplace_back(i->handle.data());
    if (const auto* c = dynamic_cast<const ui::CanvasWidget*>(&w)) out.canvases.push_back(c->program);
  });
  return out;
}

inline std::string flag(bool b) { return b ? "true" : "false"; }

// A number as a stream prints it (a zoom of 1.25 as "1.25").
template <class N>
std::string number(N n) {
  // The stream's default of six significant digits drops trailing zeros, where std::to_string
  // would give "1.250000". Numbers that differ only beyond the sixth digit therefore read the
  // same.
  std::ostringstream out;
  out << n;
  return out.str();
}

// A message kind's own name, without its namespaces.
inline std::string kind(const std::type_info& type) {
  int status = 0;
  // The demangler's buffer comes from malloc and is freed with std::free.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  const std::string full = status == 0 && name ? std::string(name.get()) : std::string(type.name());
  // Cuts after the last "::": in "msg::SetZoom" it is found at 3, so the name starts at 5 and
  // reads "SetZoom". A name without "::" stays whole.
  const std::size_t colon = full.rfind("::");
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

// Names the alternative the variant holds now, without its payload. The inner lambda returns a
// reference because std::type_info can't be copied.
template <class Variant>
std::string kind_of(const Variant& v) {
  return kind(std::visit([](const auto& i) -> const std::type_info& { return typeid(i); }, v));
}

inline std::string sim(Simulator s) { return s == Simulator::fs2024 ? "fs2024" : "fs2020"; }

// An empty string from the visitor marks a kind without a branch, which then falls back to its
// type name. A new kind thus still gets a name, but its payload stays out of the text until it has
// a branch here.
inline std::string describe(const account::Message& m) {
  // The return type is spelled out because some branches return literals and others strings, which
  // would not deduce to one type.
  const std::string named = std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        namespace a = account;
        if constexpr (std::is_same_v<T, a::EmailChanged>) return "EmailChanged(" + v.text + ")";
        if constexpr (std::is_same_v<T, a::SendLink>) return "SendLink";
        if constexpr (std::is_same_v<T, a::Refresh>) return "Refresh";
        if constexpr (std::is_same_v<T, a::UseAnotherAddress>) return "UseAnotherAddress";
        if constexpr (std::is_same_v<T, a::SignOut>) return "SignOut";
        if constexpr (std::is_same_v<T, a::FindPurchases>) return "FindPurchases";
        if constexpr (std::is_same_v<T, a::SetNotices>) return "SetNotices(" + flag(v.on) + ")";
        if constexpr (std::is_same_v<T, a::DisconnectDevice>) return "DisconnectDevice(" + v.kind + ", " + v.ref + ")";
        if constexpr (std::is_same_v<T, a::DisconnectOthers>) return "DisconnectOthers";
        if constexpr (std::is_same_v<T, a::OpenLink>) return "OpenLink(" + v.url + ")";
        if constexpr (std::is_same_v<T, a::NewEmailChanged>) return "NewEmailChanged(" + v.text + ")";
        if constexpr (std::is_same_v<T, a::AddEmail>) return "AddEmail";
        if constexpr (std::is_same_v<T, a::CodeChanged>) return "CodeChanged(" + v.text + ")";
        if constexpr (std::is_same_v<T, a::Verify>) return "Verify";
        if constexpr (std::is_same_v<T, a::CancelAddEmail>) return "CancelAddEmail";
        return "";
      },
      static_cast<const account::MessageVariant&>(m));
  return named.empty() ? kind_of(static_cast<const account::MessageVariant&>(m)) : named;
}

// Works like the account overload, with the same fallback to the type name. A picked topic is told
// apart by its key alone.
inline std::string describe(const contact::Message& m) {
  const std::string named = std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        namespace c = contact;
        if constexpr (std::is_same_v<T, c::TopicPicked>) return "TopicPicked(" + v.topic.key + ")";
        if constexpr (std::is_same_v<T, c::FromPicked>) return "FromPicked(" + v.address + ")";
        if constexpr (std::is_same_v<T, c::NameChanged>) return "NameChanged(" + v.text + ")";
        if constexpr (std::is_same_v<T, c::Edit>) return "Edit";
        if constexpr (std::is_same_v<T, c::Send>) return "Send";
        if constexpr (std::is_same_v<T, c::WriteAnother>) return "WriteAnother";
        if constexpr (std::is_same_v<T, c::Open>) return "Open(" + v.url + ")";
        if constexpr (std::is_same_v<T, c::CopyAddress>) return "CopyAddress";
        if constexpr (std::is_same_v<T, c::SignIn>) return "SignIn";
        if constexpr (std::is_same_v<T, c::BackToLibrary>) return "BackToLibrary";
        return "";
      },
      static_cast<const contact::MessageVariant&>(m));
  return named.empty() ? kind_of(static_cast<const contact::MessageVariant&>(m)) : named;
}

// A message as its name and the payload the views fill in; an account or
// contact message under its screen's name, a library one by its innermost
// kind (and the app it manages), a companion-app, jigsaw or articles one by
// its kind.
inline std::string describe(const Message& m) {
  const std::string named = std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, msg::Account>) return "Account." + describe(v.message);
        if constexpr (std::is_same_v<T, msg::Contact>) return "Contact." + describe(v.message);
        if constexpr (std::is_same_v<T, msg::Library>) {
          // The wrapping layers are taken off first, so the text names the message at the core. A
          // request to manage installs reads like "Library(App, slug, fs2024)"; another App
          // request reads "Library(App)".
          const library::Message& inner = library::innermost(v.message);
          std::string out = "Library(" + kind_of(static_cast<const library::MessageVariant&>(inner));
          if (const auto* app = std::get_if<library::msg::App>(&inner))
            if (const auto* manage = std::get_if<library::request::ManageInstalls>(&app->request))
              out += ", " + manage->slug + ", " + sim(manage->sim);
          return out + ")";
        }
        // For these three screens the payload is left out: two jigsaw OpenBox messages for
        // different boxes both read "Jigsaw(OpenBox)". A test that must tell them apart has to
        // look at the message itself.
        if constexpr (std::is_same_v<T, msg::Workshop>)
          return "Workshop(" + kind_of(static_cast<const workshop::MessageVariant&>(v.message)) + ")";
        if constexpr (std::is_same_v<T, msg::Jigsaw>)
          return "Jigsaw(" + kind_of(static_cast<const jigsaw::MessageVariant&>(v.message)) + ")";
        if constexpr (std::is_same_v<T, msg::Articles>)
          return "Articles(" + kind_of(static_cast<const articles::MessageVariant&>(v.message)) + ")";
        if constexpr (std::is_same_v<T, msg::CloseAbout>) return "CloseAbout";
        if constexpr (std::is_same_v<T, msg::ShowReleaseNotes>) return "ShowReleaseNotes(" + flag(v.show) + ")";
        if constexpr (std::is_same_v<T, msg::CheckForUpdates>) return "CheckForUpdates";
        // A missing key reads "none".
        if constexpr (std::is_same_v<T, msg::ShowAppPage>) return "ShowAppPage(" + v.key.value_or("none") + ")";
        if constexpr (std::is_same_v<T, msg::OpenUrl>) return "OpenUrl(" + v.url + ")";
        if constexpr (std::is_same_v<T, msg::AboutArtClicked>) return "AboutArtClicked";
        if constexpr (std::is_same_v<T, msg::Navigate>) return "Navigate(" + std::string(page_title(v.page)) + ")";
        if constexpr (std::is_same_v<T, msg::DismissNotice>) return "DismissNotice(" + std::to_string(v.id) + ")";
        if constexpr (std::is_same_v<T, msg::DragResize>) return "DragResize(" + std::to_string(int(v.direction)) + ")";
        if constexpr (std::is_same_v<T, msg::SetTheme>) return "SetTheme(" + std::to_string(int(v.theme)) + ")";
        if constexpr (std::is_same_v<T, msg::SetZoom>) return "SetZoom(" + number(v.zoom) + ")";
        if constexpr (std::is_same_v<T, msg::SetSoundVolume>) return "SetSoundVolume(" + number(v.volume) + ")";
        if constexpr (std::is_same_v<T, msg::SetAboutEvent>)
          return "SetAboutEvent(" + std::to_string(int(v.event)) + ")";
        if constexpr (std::is_same_v<T, msg::SetNewcomerView>) return "SetNewcomerView(" + flag(v.on) + ")";
        if constexpr (std::is_same_v<T, msg::SetSimulatorShown>)
          return "SetSimulatorShown(" + sim(v.sim) + ", " + flag(v.shown) + ")";
        // The four kinds carry the same field, so one branch serves them and takes the name from
        // the type, as in "OpenDownloads(fs2020)".
        if constexpr (std::is_same_v<T, msg::SetSimulator> || std::is_same_v<T, msg::PickCommunityFolder> ||
                      std::is_same_v<T, msg::ClearCommunityFolder> || std::is_same_v<T, msg::OpenDownloads>)
          return kind(typeid(T)) + "(" + sim(v.sim) + ")";
        return "";
      },
      static_cast<const MessageVariant&>(m));
  return named.empty() ? kind_of(static_cast<const MessageVariant&>(m)) : named;
}

// The dereferenced message matches the Message overload exactly, so this doesn't call itself.
inline std::string describe(const std::optional<Message>& m) { return m ? describe(*m) : "nothing"; }

// What a handler sends, as the window sends it on: a screen's own message
// (from a view the window maps into its own) wrapped in its screen's variant.
inline std::optional<Message> sent_up(const std::function<std::any()>& handler) {
  // An unset handler is answered before the call, since calling an empty std::function throws.
  if (!handler) return std::nullopt;
  const std::any sent = handler();
  // The pointer form of any_cast gives null on a mismatch instead of throwing, so the types can be
  // tried in turn. It matches the stored type exactly and converts nothing: a bare msg::Navigate
  // inside the any is not taken for a Message. Content of a type not tried here, or an empty any,
  // ends as nullopt.
  if (const auto* m = std::any_cast<Message>(&sent)) return *m;
  if (const auto* m = std::any_cast<workshop::Message>(&sent)) return Message(msg::Workshop{*m});
  if (const auto* m = std::any_cast<jigsaw::Message>(&sent)) return Message(msg::Jigsaw{*m});
  if (const auto* m = std::any_cast<articles::Message>(&sent)) return Message(msg::Articles{*m});
  if (const auto* m = std::any_cast<library::Message>(&sent)) return Message(msg::Library{*m});
  return std::nullopt;
}

// Every button by its label with what a press sends; "nothing" for a button
// drawn disabled.
inline std::multimap<std::string, std::string> presses(const Shown& s) {
  // A multimap because labels can repeat, as "[icon]" does when several buttons hold just an icon.
  // Entries with equal labels keep the order in which the walk met them.
  std::multimap<std::string, std::string> out;
  for (const walk::Control<Message>& b : s.buttons) out.emplace(b.label, describe(b.press));
  return out;
}

}  // namespace reading
