#pragma once
// The contact form's messages, apart from its state, so that a change to the
// form's state rebuilds only the files that read it.
#include <optional>
#include <string>
#include <variant>

#include "api/answers.h"
#include "api/records.h"
#include "contact/editor.h"
#include "ui/core/compiled_once.h"

namespace contact {

struct FormLoaded {
  std::optional<api::ContactForm> form;
};
struct TopicPicked {
  api::Topic topic;
};
struct FromPicked {
  std::string address;
  std::string label;
};
struct NameChanged {
  std::string text;
};
struct Edit {
  EditorAction action;
};
struct Send {};
struct Sent {
  api::ContactResult result;
};
struct WriteAnother {};
struct Open {
  std::string url;
};
struct CopyAddress {};
struct SignIn {};
struct BackToLibrary {};
struct ShowSent {
  std::string address;
};
using MessageVariant = std::variant<FormLoaded, TopicPicked, FromPicked, NameChanged, Edit, Send, Sent, WriteAnother,
                                    Open, CopyAddress, SignIn, BackToLibrary, ShowSent>;
struct Message : MessageVariant {
  using MessageVariant::MessageVariant;
  TW_COMPILED_ONCE_MEMBERS(Message);
};

}  // namespace contact
