#pragma once
// A checklist document: the phases of one aircraft's flight, each with its
// lines. The catalog announces the documents; the product conversion reads
// them from the media cache through `read_checklist`.
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/fields.h"
#include "product/sources.h"

namespace product {
struct Checklist;
}

namespace checklists {

// One line of a phase.
struct Item {
  std::string subject;      // what the line is about
  std::string expectation;  // the state or action it asks for
  std::string clue;         // a further hint

  friend bool operator==(const Item&, const Item&) = default;
};

struct Phase {
  std::string id;  // saved progress and chosen alternatives refer to it
  std::string name;
  std::string step;                    // a flight-phase name such as "FLIGHT_TAKEOFF"; may be empty
  std::optional<std::string> variant;  // consecutive phases of one step and variant are alternatives
  std::vector<Item> items;

  friend bool operator==(const Phase&, const Phase&) = default;
};

struct ChecklistDoc {
  std::vector<Phase> phases;

  // The whole text as one document; an error for anything the format does
  // not allow (the error text is for diagnostics only).
  static json::Result<ChecklistDoc> from_json(std::string_view text);

  friend bool operator==(const ChecklistDoc&, const ChecklistDoc&) = default;
};

constexpr auto json_fields(const Item*) {
  return std::tuple{json::required("subject", &Item::subject), json::required("expectation", &Item::expectation),
                    json::required("clue", &Item::clue)};
}
constexpr auto json_fields(const Phase*) {
  return std::tuple{json::required("id", &Phase::id), json::required("name", &Phase::name),
                    json::defaulted("step", &Phase::step), json::optional("variant", &Phase::variant),
                    json::required("items", &Phase::items)};
}
constexpr auto json_fields(const ChecklistDoc*) { return std::tuple{json::required("phases", &ChecklistDoc::phases)}; }

// The reader the product conversion plugs in: the document with its phase
// count, none when the text is not a checklist document.
std::optional<product::LoadedChecklist> read_checklist(std::string_view text);

// The phases of a product's checklist (empty for a checklist without a
// document, which the conversion never builds).
const std::vector<Phase>& phases_of(const product::Checklist& checklist);

}  // namespace checklists
