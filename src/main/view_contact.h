#pragma once
// The contact page's views, a pure function of the form's state.
#include <optional>

#include "contact/contact.h"
#include "main/app.h"
#include "ui/widget/element.h"
#include "ui/widget/text_editor.h"

namespace contact {
ui::Element<::Message> view(const State& state, const std::optional<api::Me>& me, const Palette& palette, float width);
ui::Element<::Message> header_note(const Palette& palette);
// The toolkit editor's action, taken on `before`, as the form's own action.
EditorAction editor_action(const ui::editor::Content& before, const ui::editor::Action& action);
}  // namespace contact
