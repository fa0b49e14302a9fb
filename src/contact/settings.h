#pragma once
// The addresses the contact page offers, apart from the form's state.
#include <string>

namespace contact {

// Addresses the page offers; settings of the product.
struct Settings {
  std::string contact_email = "support@quillmoor.example";
  std::string web_form_url = "https://www.quillmoor.example/contact";
  std::string privacy_url = "https://www.quillmoor.example/privacy";
  std::string chat_invite_url = "https://chat.quillmoor.example/invite";
};
const Settings& settings();

}  // namespace contact
