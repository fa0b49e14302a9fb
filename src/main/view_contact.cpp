// The Contact page: the ways to reach the maker, and for a signed-in user
// the message form with its sent state and, on a wide page, its notes.
#include "main/view_contact.h"

#include <algorithm>
#include <numbers>

#include "api/base.h"
#include "main/pages_view.h"
#include "ui/ui.h"
#include "widgets/button_styles.h"
#include "widgets/buttons.h"
#include "widgets/container_styles.h"
#include "widgets/fills.h"
#include "widgets/icons.h"
#include "widgets/input_styles.h"
#include "widgets/link.h"
#include "widgets/screen_buttons.h"
#include "widgets/text.h"
#include "widgets/washes.h"

namespace contact {
namespace {

using ui::Length;

constexpr std::string_view out_icon =
    R"(<path d="M14 4h6v6M20 4l-9 9M18 14v5a1 1 0 0 1-1 1H5a1 1 0 0 1-1-1V7a1 1 0 0 1 1-1h5"/>)";
constexpr std::string_view check_icon = R"(<path d="M5 12.5l4.5 4.5L19 7.5"/>)";
// Channels run from 0 to 1; these are about 88, 101 and 242 on the 0 to 255 scale. The colour is
// fixed and not part of the palette, so discord_card() mixes it into the palette's own.
constexpr ui::Color chat_brand{0.345f, 0.396f, 0.949f, 1.0f};

::Message wrap(contact::Message m) { return msg::Contact{std::move(m)}; }

ui::Text text(std::string content, float size, ui::Color colour, float line_height = 1.3f) {
  return widgets::plain_text(std::move(content), size, colour).line_height(line_height);
}
ui::Text jost(std::string content, float size, ui::Color colour) {
  return widgets::kit_text(std::move(content), widgets::jost(), size, colour).line_height(1.3f);
}
ui::ContainerStyleFn card_look(const Palette& p) { return style::card(p); }

// The card's tint is a straight mix of p[1] and the brand colour, channel by channel: result = c +
// (brand - c) * t. With t = 0.32 on a dark palette, a red of 0.10 becomes 0.10 + 0.245 * 0.32,
// about 0.18. A light palette takes the weaker 0.18.
ui::Element<::Message> discord_card(const Palette& p) {
  const float t = p.dark ? 0.32f : 0.18f;
  const ui::Color c = p[1];
  ui::Color blend{c.r + (chat_brand.r - c.r) * t, c.g + (chat_brand.g - c.g) * t, c.b + (chat_brand.b - c.b) * t,
                  c.a + (chat_brand.a - c.a) * t};
  // Multiplied by the alpha of p[4], the colour of the card's title, so the tint fades together
  // with the text. The same alpha is handed to chat_card() below for the rest of its look.
  blend = blend.with_alpha(blend.a * p[4].a);
  // The label and icon are plain white instead of a palette colour, since the button has its own
  // style that takes nothing from the palette.
  auto join = ui::button(ui::row({jost("JOIN THE SERVER", 12, ui::Color::white()),
                                  widgets::icon(out_icon, 13, ui::Color::white())})
                             .spacing(6)
                             .align_y(ui::Vertical::Center))
                  .padding({8, 14})
                  .style(style::chat_join_button())
                  .on_press(wrap(Open{settings().chat_invite_url}));
  auto row = ui::row({ui::column({jost("THE FASTEST WAY: DISCORD", 15, p[4]),
                                  text("Ask the community, or send a direct message to Quillet.", 12.5f, p[5])})
                          .spacing(3)
                          .width(Length::fill()),
                      join})
                 .spacing(16)
                 .align_y(ui::Vertical::Center);
  return ui::container(row).width(Length::fill()).padding({16, 20}).style(style::chat_card(c, blend, p[4].a));
}

// The text column fills the row and so pushes the control to the right edge, which lines up the
// controls of cards stacked above each other. The control comes ready made, with its message
// already attached.
ui::Element<::Message> option_card(const Palette& p, std::string title, std::string description,
                                   ui::Element<::Message> control) {
  auto row = ui::row({ui::column({jost(std::move(title), 14, p[4]), text(std::move(description), 12, p[5])})
                          .spacing(3)
                          .width(Length::fill()),
                      control})
                 .spacing(16)
                 .align_y(ui::Vertical::Center);
  return ui::container(row).width(Length::fill()).padding({16, 20}).style(card_look(p));
}

// What a visitor without an account sees: ways to write that need no sign-in, and last the one
// that does. The addresses come from settings(), so the cards follow a change there.
ui::Element<::Message> signed_out(const State& s, const Palette& p) {
  const std::string host = api::site_host();
  auto open_form = ui::button(ui::row({jost("OPEN THE FORM", 12, p[4]), widgets::icon(out_icon, 13, p[5])})
                                  .spacing(6)
                                  .align_y(ui::Vertical::Center))
                       .padding({6, 12})
                       .style(style::secondary_button(p[6], p[7]))
                       .on_press(wrap(Open{settings().web_form_url}));
  // The label follows s.copied, and nothing here sets it back; that is up to the state. The button
  // keeps its message after a copy, so the address can be copied again.
  auto copy =
      widgets::secondary_button<::Message>(s.copied ? "Copied \u2713" : "Copy the address", p, wrap(CopyAddress{}));
  return ui::column(
             {discord_card(p),
              ui::column(
                  {option_card(p, "Contact form",
                               "Opens " + host +
                                   "/contact in your browser, protected against spam like the rest of "
                                   "the site.",
                               open_form),
                   option_card(p, "Email",
                               settings().contact_email + ". Not as fast as Discord, but you will get an answer.",
                               copy),
                   option_card(p, "Write from here",
                               "Sign in with your " + host + " account, and write to us right from the Tarnwick.",
                               widgets::primary_button<::Message>("Sign in", p, wrap(SignIn{})))})
                  .spacing(12)})
      .spacing(14)
      .width(Length::fill());
}

// Label, control and, if there is one, the error filed under key. The key must match the one used
// in s.errors exactly, or the error is silently not shown; the form uses "from", "name" and
// "topic" here and looks up "message" by itself.
ui::Element<::Message> field(const State& s, const Palette& p, std::string label, ui::Element<::Message> control,
                             const std::string& key) {
  auto column = ui::column({text(std::move(label), 12, p[5]), control}).spacing(6).width(Length::fill());
  if (auto it = s.errors.find(key); it != s.errors.end()) column.push(text(it->second, 11.5f, p[14]));
  return column;
}

// The editor's byte offset as a (line, column) place of the toolkit's editor.
ui::editor::Position place_of(const ui::editor::Content& content, std::size_t offset) {
  const auto& lines = content.lines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The line's text does not include its ending, so those bytes are counted apart: none, one for
    // Lf, two otherwise. offset_of() uses the same sizes and has to change along with this, or the
    // two would no longer be inverses.
    const std::size_t ending = lines[i].ending == ui::editor::LineEnding::None ? 0
                               : lines[i].ending == ui::editor::LineEnding::Lf ? 1
                                                                               : 2;
    // The last line takes whatever is left and cuts the column to its length, so an offset beyond
    // the text lands at the very end.
    if (offset <= lines[i].text.size() || i + 1 == lines.size()) return {i, std::min(offset, lines[i].text.size())};
    offset -= lines[i].text.size() + ending;
  }
  // Reached just when there are no lines at all, since the last line always returns above.
  return {};
}
std::size_t offset_of(const ui::editor::Content& content, ui::editor::Position at) {
  std::size_t offset = 0;
  const auto& lines = content.lines();
  for (std::size_t i = 0; i < at.line && i < lines.size(); ++i) {
    const std::size_t ending = lines[i].ending == ui::editor::LineEnding::None ? 0
                               : lines[i].ending == ui::editor::LineEnding::Lf ? 1
                                                                               : 2;
    offset += lines[i].text.size() + ending;
  }
  return offset + at.column;
}

// The form keeps its own text, cursor and anchor as offsets, and the toolkit's content is made
// afresh from them for each view. Nothing stored in the toolkit's object lasts, so whatever should
// survive has to be in Editor.
ui::editor::Content editor_content(const Editor& editor) {
  ui::editor::Content content = ui::editor::Content::with_text(editor.text);
  if (editor.anchor) {
    // The click sets the fixed end of the selection and the drag then moves the cursor to the
    // other end. Swapping them would select the same text but leave the cursor at the wrong side,
    // and the next extension would grow from there.
    content.perform(ui::editor::action::Click{place_of(content, *editor.anchor)});
    content.perform(ui::editor::action::Drag{place_of(content, editor.cursor)});
  } else {
    content.perform(ui::editor::action::Click{place_of(content, editor.cursor)});
  }
  return content;
}

}  // namespace

// The toolkit's editor action as the form's own: edits pass through, moves
// and selections become the places they lead to.
EditorAction editor_action(const ui::editor::Content& before, const ui::editor::Action& action) {
  namespace a = ui::editor::action;
  // An insertion of up to 4 bytes without a line break counts as typing, anything else as a paste.
  // Four bytes is the longest UTF-8 character, so a single accented letter or emoji code point is
  // still typing. By the same rule a pasted "abc" is typing, while "hello" and "a\nb" are pastes.
  if (const auto* insert = std::get_if<a::Insert>(&action)) {
    if (insert->text.size() <= 4 && insert->text.find('\n') == std::string::npos) return Type{insert->text};
    return Paste{insert->text};
  }
  if (std::holds_alternative<a::Enter>(action)) return Enter{};
  if (std::holds_alternative<a::Backspace>(action)) return Backspace{};
  if (std::holds_alternative<a::Delete>(action)) return Delete{};
  // Moves, clicks and drags are tried out on a copy, so the toolkit works out where they lead.
  // Just the resulting offsets leave this function; the copy and before itself are not kept.
  ui::editor::Content after = before;
  after.perform(action);
  const std::size_t cursor = offset_of(after, after.cursor());
  // The anchor goes first and the cursor second, the ends editor_content() needs to rebuild the
  // selection with its direction. Without a selection the action comes down to a cursor place,
  // even if the cursor did not move.
  if (const auto anchor = after.selection_anchor()) return Select{offset_of(after, *anchor), cursor};
  return MoveTo{cursor};
}

ui::Element<::Message> header_note(const Palette& p) {
  return text("We read everything. We answer by email.", 12, p[5]);
}

// Three states in order: no account shows the signed-out options, a set s.sent_to shows the
// confirmation, and otherwise the form. The first returns early, so me can be dereferenced below
// and the side notes appear for signed-in users alone.
ui::Element<::Message> view(const State& s, const std::optional<api::Me>& me, const Palette& p, float width) {
  if (!me) return ui::container(signed_out(s, p)).max_width(860).width(Length::fill());
  ui::Element<::Message> main = ui::space();
  if (s.sent_to) {
    auto badge = ui::container(widgets::icon(check_icon, 30, p[11]))
                     .width(64)
                     .height(64)
                     .center()
                     .style(style::tint(p[11], 0.12f, 32));
    main = ui::container(
               ui::column(
                   {badge, jost("MESSAGE SENT", 22, p[4]),
                    text("Quillet will answer at " + *s.sent_to + ", usually within two days.", 13, p[5]),
                    ui::row({widgets::secondary_button<::Message>("Write another message", p, wrap(WriteAnother{})),
                             widgets::secondary_button<::Message>("Back to your library", p, wrap(BackToLibrary{}))})
                        .spacing(10)})
                   .spacing(14)
                   .align_x(ui::Horizontal::Center)
                   .width(Length::fill()))
               .width(Length::fill())
               .padding({34, 30})
               .style(card_look(p));
  } else {
    std::vector<std::string> addresses;
    for (const api::Email& e : me->emails) addresses.push_back(e.email);
    // Until the user picks a sender, the account's own email stands in; s.from stays empty and is
    // not filled in here.
    const std::string chosen = s.from.value_or(me->email);
    ui::Element<::Message> from = ui::space();
    // A list makes sense from two addresses on. With one or none the chosen address is shown in a
    // plain box, padded like the list so that the form looks the same.
    if (addresses.size() > 1) {
      std::optional<std::string> selected;
      // The choice is marked as selected just when the account still has that address. If it has
      // gone, the list opens with nothing selected instead of showing an address that cannot be
      // picked.
      if (std::find(addresses.begin(), addresses.end(), chosen) != addresses.end()) selected = chosen;
      auto list = ui::pick_list(addresses, selected, [](std::string a) -> ::Message { return wrap(FromPicked{a, a}); });
      list.text_size(13)
          .padding({8, 10})
          .width(Length::fill())
          .style(style::choice_list(p))
          .menu_style(style::choice_menu(p));
      from = ui::Element<::Message>(ui::AnyElement(list.widget()));
    } else {
      from = ui::container(text(chosen, 13, p[4]))
                 .width(Length::fill())
                 .padding({8, 10})
                 .style(style::bordered(p[2], p[6], 8));
    }
    auto name = ui::text_input("Your name", s.name);
    name.size(13)
        .padding({8, 10})
        .width(Length::fill())
        .style(style::text_field(p[2], p[4], p[5], p[6], p[8]))
        .on_input([](std::string t) -> ::Message { return wrap(NameChanged{std::move(t)}); });
    // The list picks the topic itself, not its label: two topics may share one.
    auto topics = ui::pick_list<api::Topic>(
        s.topics, s.topic, [](api::Topic t) -> ::Message { return wrap(TopicPicked{std::move(t)}); },
        [](const api::Topic& t) { return t.label; });
    topics.text_size(13)
        .padding({8, 10})
        .width(Length::fill())
        .style(style::choice_list(p))
        .menu_style(style::choice_menu(p));

    const std::size_t count = message_chars(s);
    // The callback below captures this content by value, because it runs after view() has returned
    // and a reference would dangle. It must also be the very content on screen: editor_action()
    // turns the user's action into offsets by replaying it on that text and cursor.
    const ui::editor::Content content = editor_content(s.editor);
    auto editor = ui::text_editor(content);
    editor
        .placeholder(
            "What's going on? Your simulator version, the add-on version and any other add-ons you had running "
            "help a lot.")
        .size(13)
        .padding(10)
        .height(220)
        .style(style::text_area(p[2], p[4], p[5], p[6], p[8]))
        .on_action([content](ui::editor::Action a) -> ::Message { return wrap(Edit{editor_action(content, a)}); });
    // Put together by hand instead of with field(), because the label shares its row with the
    // counter. The counter changes colour once the count reaches s.message_min, so with a minimum
    // of 10 the tenth character turns it.
    auto message = ui::column({ui::row({text("Message", 12, p[5]), ui::horizontal_space(),
                                        text(std::to_string(count) + " / " + std::to_string(s.message_max), 11,
                                             count >= s.message_min ? p[11] : p[5])})
                                   .width(Length::fill()),
                               ui::Element<::Message>(ui::AnyElement(editor.widget()))})
                       .spacing(6)
                       .width(Length::fill());
    if (auto it = s.errors.find("message"); it != s.errors.end()) message.push(text(it->second, 11.5f, p[14]));
    // While a message is on its way the button carries no message of its own, so a second press
    // cannot send it twice.
    ui::Element<::Message> send =
        s.sending ? widgets::secondary_button<::Message>("Sending\u2026", p, std::nullopt)
                  : ui::Element<::Message>(widgets::primary_button<::Message>("Send message", p, wrap(Send{})));
    auto send_area = ui::column({ui::row({send, text("Usually answered within two days.", 12, p[5])})
                                     .spacing(14)
                                     .align_y(ui::Vertical::Center)});
    // s.failure concerns the sending as a whole and sits under the button; errors tied to one
    // input go through s.errors and appear at that input.
    if (s.failure) send_area.push(text(*s.failure, 12, p[14]));
    auto form =
        ui::container(
            ui::column(
                {ui::Element<::Message>(widgets::eyebrow("SEND US A MESSAGE", p)),
                 text("From your account. The answer comes to your inbox.", 12, p[5]),
                 ui::row({field(s, p, "From", from, "from"),
                          field(s, p, "Your name", ui::Element<::Message>(ui::AnyElement(name.widget())), "name")})
                     .spacing(14),
                 field(s, p, "What is it about?", ui::Element<::Message>(ui::AnyElement(topics.widget())), "topic"),
                 message, send_area})
                .spacing(14)
                .width(Length::fill()))
            .width(Length::fill())
            .padding({18, 20})
            .style(card_look(p));
    main = ui::column({discord_card(p), form}).spacing(14).width(Length::fill());
  }
  // Below 900 the notes are left out and the column is capped at 860. From 900 on they take 320
  // plus a gap of 20, which leaves 560 for the main column at exactly 900.
  if (width < 900) return ui::container(main).max_width(860).width(Length::fill());
  // Captures the palette by reference, which holds because the helper is used up before view()
  // returns. The items are taken by value and moved into the column.
  const auto side_card = [&](std::vector<ui::AnyElement> items) {
    return ui::container(ui::column(std::move(items)).spacing(8).width(Length::fill()))
        .width(Length::fill())
        .padding({16, 18})
        .style(card_look(p));
  };
  // The notes are fixed text, as is the "two days" that also appears beside the send button and in
  // the confirmation. Nothing ties these to the server, so a change in how messages are handled or
  // stored has to be carried over here by hand.
  auto side =
      ui::column(
          {side_card({widgets::eyebrow("WHAT HAPPENS NEXT", p),
                      text("Your message reaches Quillet directly, with your account email as the reply address. He "
                           "answers by email, usually within two days.",
                           12, p[4], 1.55f),
                      text("The more precise you are (simulator version, add-on version, other third-party add-ons "
                           "running during your test), the faster we can find what's wrong and fix it.",
                           12, p[5], 1.55f)}),
           side_card({widgets::eyebrow("PRIVACY", p),
                      text("Nothing about your message is stored: it goes straight to our inbox. We only keep the time "
                           "of your last message, to prevent spam.",
                           12, p[5], 1.55f),
                      widgets::link<::Message>("Privacy policy", 12, p[5], wrap(Open{settings().privacy_url}))})})
          .spacing(14)
          .width(320);
  return ui::row({ui::container(main).width(Length::fill()), side}).spacing(20).width(Length::fill());
}

}  // namespace contact
