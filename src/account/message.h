#pragma once
// The account screen's messages, apart from its state and commands so that a
// change to the screen rebuilds only the files that read it. The answers of
// the service they carry hold their bodies out of sight (api/answers.h).
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "api/answers.h"
#include "api/records.h"
#include "ui/core/compiled_once.h"

namespace account {

using JsonOrError = api::BodyOrError;

// Messages, in the order of the type's variants.
struct EmailChanged {
  std::string text;
};
struct SendLink {};
struct LinkSent {
  std::string address;
  std::variant<api::AuthStart, api::ApiError> result;
};
struct PollDue {
  std::uint32_t generation = 0;
};
struct PollAnswered {
  std::uint32_t generation = 0;
  api::PollResult result;
};
struct MeLoaded {
  std::variant<api::Me, api::ApiError> result;
};
struct Refresh {};
struct UseAnotherAddress {};
struct SignOut {};
struct FindPurchases {};
struct SetNotices {
  bool on = false;
};
struct DisconnectDevice {
  std::string kind;
  std::string ref;
};
struct DisconnectOthers {};
struct ActionDone {
  JsonOrError result;
};
struct OpenLink {
  std::string url;
};
struct NewEmailChanged {
  std::string text;
};
struct AddEmail {};
struct CodeSent {
  JsonOrError result;
  std::string address;
};
struct CodeChanged {
  std::string text;
};
struct Verify {};
struct Verified {
  JsonOrError result;
  std::string address;
};
struct PurchasesFound {
  JsonOrError result;
  std::string address;
};
struct CancelAddEmail {};
struct ShowDemo {
  std::optional<api::Me> me;
};
struct SetPendingEmail {
  std::string text;
};

using MessageVariant =
    std::variant<EmailChanged, SendLink, LinkSent, PollDue, PollAnswered, MeLoaded, Refresh, UseAnotherAddress, SignOut,
                 FindPurchases, SetNotices, DisconnectDevice, DisconnectOthers, ActionDone, OpenLink, NewEmailChanged,
                 AddEmail, CodeSent, CodeChanged, Verify, Verified, PurchasesFound, CancelAddEmail, ShowDemo,
                 SetPendingEmail>;
struct Message : MessageVariant {
  using MessageVariant::MessageVariant;
  TW_COMPILED_ONCE_MEMBERS(Message);
};

}  // namespace account
