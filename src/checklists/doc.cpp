#include "checklists/doc.h"

#include <memory>

#include "json/read.h"
#include "product/product.h"

namespace checklists {

json::Result<ChecklistDoc> ChecklistDoc::from_json(std::string_view text) {
  // A byte-order mark is not white space; refusing it here keeps that so
  // whatever the JSON library makes of one.
  if (text.starts_with("\xEF\xBB\xBF")) return {std::nullopt, "a byte-order mark before the document"};
  return json::parse<ChecklistDoc>(text, json::Duplicates::Fail, json::checklist_max_depth);
}

std::optional<product::LoadedChecklist> read_checklist(std::string_view text) {
  auto doc = ChecklistDoc::from_json(text);
  if (!doc) return std::nullopt;
  const std::size_t phases = doc->phases.size();
  return product::LoadedChecklist{std::make_shared<const ChecklistDoc>(std::move(*doc.value)), phases};
}

const std::vector<Phase>& phases_of(const product::Checklist& checklist) {
  static const std::vector<Phase> none;
  return checklist.doc ? checklist.doc->phases : none;
}

}  // namespace checklists
