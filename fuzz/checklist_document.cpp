// A checklist document as any bytes. A document that reads has the shape the
// screens rely on: its phases group into alternatives that cover every phase
// once, each phase has a signature of 16 hexadecimal digits, and the same
// document written out again, as objects or as arrays, reads back equal.
// Ticking every line of it keeps the progress consistent.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "check.h"
#include "checklists/doc.h"
#include "checklists/progress/progress.h"

namespace {

using checklists::ChecklistDoc;
using checklists::Phase;
using nlohmann::ordered_json;

// Writes the document in its keyed form, one object per phase and per item. The target reads the
// result back and compares it with the document it came from, so a field left out here shows up as
// a document that changed. dump() throws on a string that is not UTF-8, so the texts of a document
// that read must be UTF-8.
std::string as_objects(const ChecklistDoc& doc) {
  ordered_json phases = ordered_json::array();
  for (const Phase& p : doc.phases) {
    ordered_json items = ordered_json::array();
    for (const auto& i : p.items)
      items.push_back({{"subject", i.subject}, {"expectation", i.expectation}, {"clue", i.clue}});
    ordered_json phase = {{"id", p.id}, {"name", p.name}, {"step", p.step}};
    // An absent variant is written as an explicit null, which the reader has to take as no variant
    // for the round trip to hold.
    phase["variant"] = p.variant ? ordered_json(*p.variant) : ordered_json(nullptr);
    phase["items"] = std::move(items);
    phases.push_back(std::move(phase));
  }
  return ordered_json{{"phases", std::move(phases)}}.dump();
}

// Writes the same content by position instead of by key, so the order of the values carries their
// meaning: subject, expectation, clue for an item and id, name, step, variant, items for a phase.
std::string as_arrays(const ChecklistDoc& doc) {
  ordered_json phases = ordered_json::array();
  for (const Phase& p : doc.phases) {
    ordered_json items = ordered_json::array();
    for (const auto& i : p.items) items.push_back(ordered_json::array({i.subject, i.expectation, i.clue}));
    phases.push_back(ordered_json::array(
        {p.id, p.name, p.step, p.variant ? ordered_json(*p.variant) : ordered_json(nullptr), std::move(items)}));
  }
  // The document itself is an array whose single element is the list of phases. array() is named
  // because bare braces around one JSON value can mean a copy of it instead of a list that holds
  // it.
  return ordered_json::array({std::move(phases)}).dump();
}

// Only lowercase digits pass: "0123456789abcdef" is accepted, the same text with "ABCDEF" is not.
bool is_signature(const std::string& sig) {
  if (sig.size() != 16) return false;
  for (const char c : sig) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

void check_groups(const ChecklistDoc& doc, std::string_view input) {
  namespace progress = checklists::progress;
  const auto groups = progress::phase_groups(doc.phases);
  // Runs on across all groups and holds the index the next member must have. Groups {0,1},{2} take
  // it to 3, while {0,2} fails at its second member, where 1 is due.
  std::size_t next = 0;
  for (const auto& group : groups) {
    fuzz::require(!group.empty(), "an empty group", input);
    for (const std::size_t member : group) {
      fuzz::require(member == next++, "groups do not cover the phases once and in order", input);
    }
    // A phase alone in its group may lack a variant. Members of a larger group must all have one,
    // equal to the first member's, and share its step.
    if (group.size() > 1) {
      const Phase& first = doc.phases[group.front()];
      for (const std::size_t member : group) {
        const Phase& p = doc.phases[member];
        fuzz::require(p.variant && first.variant && *p.variant == *first.variant && p.step == first.step,
                      "alternatives of one group differ in step or variant", input);
      }
    }
  }
  // Catches groups that stop early, such as two members for three phases. A document without
  // phases passes with no groups at all.
  fuzz::require(next == doc.phases.size(), "groups leave phases out", input);
}

// Ticks every line, one phase after the other, and checks what the views ask.
// Phase ids need not be unique, and phases that share one share their marks;
// the finer checks hold only where every id is a phase's own.
void check_progress(const ChecklistDoc& doc, std::string_view input) {
  checklists::progress::Flight flight;
  const auto& phases = doc.phases;
  std::set<std::string> ids;
  for (const Phase& p : phases) ids.insert(p.id);
  // The set drops repeats, so ids A, A, B give 2 against 3 phases and the finer checks are left
  // out.
  const bool own_ids = ids.size() == phases.size();
  for (std::size_t p = 0; p < phases.size(); ++p) {
    // A toggle flips a mark, so on a shared id it could undo the tick an earlier phase made. Such
    // documents are ticked by setting the whole phase instead.
    if (own_ids) {
      for (std::size_t k = 0; k < phases[p].items.size(); ++k) flight.toggle(phases, p, k);
    } else {
      flight.set_phase(phases, p, true);
    }
    // A phase without lines must never count as complete, even right after it was ticked.
    fuzz::require(flight.is_complete(phases[p]) == !phases[p].items.empty(), "a ticked phase is not complete", input);
    fuzz::require(!flight.first_unchecked(phases[p]), "a ticked phase has an unticked line", input);
    const auto counts = flight.counts(phases);
    fuzz::require(counts.checked <= counts.total, "more ticks than lines", input);
    if (const auto current = flight.current_group(phases)) {
      fuzz::require(*current < phases.size(), "the current phase is out of range", input);
    }
    if (!own_ids) continue;
    for (const auto& [variant, id] : flight.chosen) {
      bool ticked = false;
      // The choice must match one phase in both id and variant, and that phase must hold at least
      // one tick.
      for (const Phase& q : phases)
        ticked = ticked || (q.id == id && q.variant == variant && flight.checked_count(q) > 0);
      fuzz::require(ticked, "a choice names a phase without ticks", input);
    }
  }
  // An entry has to go together with its last mark. The emptiness check after clearing relies on
  // this too.
  for (const auto& [id, marks] : flight.phases) {
    fuzz::require(!marks.checked.empty(), "an empty set of marks is kept", input);
  }
  for (std::size_t p = 0; p < phases.size(); ++p) flight.set_phase(phases, p, false);
  fuzz::require(!flight.has_progress(phases) && flight.phases.empty(), "ticks survive clearing every phase", input);
  fuzz::require(!own_ids || flight.chosen.empty(), "choices survive clearing every phase", input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::text_of(data, size);
  const auto doc = ChecklistDoc::from_json(text);
  const auto loaded = checklists::read_checklist(text);
  // Both readers must accept or refuse alike. This also guarantees that loaded holds a value
  // wherever doc does, which the dereferences below need.
  fuzz::require(static_cast<bool>(doc) == loaded.has_value(), "the reader and the document disagree", text);
  if (!doc) return 0;
  fuzz::require(loaded->doc && *loaded->doc == *doc && loaded->phases == doc->phases.size(),
                "the loaded checklist is not the document", text);
  for (const Phase& p : doc->phases) {
    fuzz::require(is_signature(checklists::progress::phase_sig(p)), "a signature is not 16 hex digits", text);
  }
  check_groups(*doc, text);
  for (const std::string& written : {as_objects(*doc), as_arrays(*doc)}) {
    const auto again = ChecklistDoc::from_json(written);
    fuzz::require(again && *again == *doc, "the document written out does not read back the same: " + written, text);
  }
  check_progress(*doc, text);
  return 0;
}
