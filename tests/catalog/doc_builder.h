#pragma once
// Catalog documents for tests: one product built from the required keys,
// with keys replaced, added or removed per case.
#include <string>
#include <utility>
#include <vector>

namespace test_catalog {

inline constexpr const char* absent = "\x01";

struct Key {
  std::string key;
  std::string value;  // JSON text, or `absent` to leave the key out
};

inline std::string product_json(const std::vector<Key>& changes = {}, const std::string& raw_members = "") {
  std::vector<Key> members = {{"slug", R"("p")"},        {"name", R"("P")"},
                              {"color", R"("#102030")"}, {"title_font", R"("dm-sans")"},
                              {"available", "true"},     {"media", R"({"heroes":[]})"},
                              {"resources", "[]"},       {"checklists", "[]"},
                              {"builds", "[]"},          {"sims", "{}"}};
  for (const auto& change : changes) {
    bool replaced = false;
    for (auto& m : members) {
      if (m.key == change.key) {
        m.value = change.value;
        replaced = true;
      }
    }
    if (!replaced) members.push_back(change);
  }
  std::string out = "{";
  for (const auto& m : members) {
    if (m.value == absent) continue;
    if (out.size() > 1) out += ',';
    out += '"' + m.key + "\":" + m.value;
  }
  if (!raw_members.empty()) out += (out.size() > 1 ? "," : "") + raw_members;
  return out + "}";
}

inline std::string doc_of(const std::string& products) { return R"({"products":[)" + products + "]}"; }

}  // namespace test_catalog
