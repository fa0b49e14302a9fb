/*
 * Reads short JSON texts into two sample records, Part and Box, and checks what comes out. The
 * json_fields lists tell json::parse which member a key fills and how a missing one is treated,
 * and their order also gives the places in the array form. A parameterised table asks just whether
 * a text reads; the single tests after it look at stored values, the duplicate policy, the nesting
 * limit, field indexes and a list as the whole document.
 */
#include "json/read.h"

#include <gtest/gtest.h>

#include <string>

namespace sample {

struct Part {
  std::string name;
  // In the array form an empty count still needs its place: ["p",null] reads and ["p"] fails.
  std::optional<std::uint32_t> count;
};
// The pointer is unnamed and never read. Its type picks the overload, and argument-dependent
// lookup can find the function because it stands in the record's own namespace.
constexpr auto json_fields(const Part*) {
  return std::tuple{json::required("name", &Part::name), json::optional("count", &Part::count)};
}

// One key of every kind, in this order: required, optional, required list,
// defaulted map, optional with a default at the end of the array form,
// defaulted boolean.
struct Box {
  std::string label;
  std::optional<std::string> note;
  std::vector<Part> parts;
  std::unordered_map<std::string, std::string> tags;
  // May be null like note, but unlike note it may also be left off the end of the array form.
  std::optional<std::uint64_t> size;
  // May be missing, and then stays false, but an explicit null fails the read.
  bool open = false;
};
// Reordering this list changes what an array means: ["a",null,[],{},5,true] fills label, note,
// parts, tags, size and open in turn. The indexes expected in the FieldIndex test follow the same
// order.
constexpr auto json_fields(const Box*) {
  return std::tuple{json::required("label", &Box::label),         json::optional("note", &Box::note),
                    json::required("parts", &Box::parts),         json::defaulted("tags", &Box::tags),
                    json::optional_defaulted("size", &Box::size), json::defaulted("open", &Box::open)};
}

}  // namespace sample

namespace {

using sample::Box;

// The name becomes part of the test's name, so it must be unique in the table and hold just
// letters, digits and underscores.
struct Case {
  const char* name;
  std::string text;
  bool reads;
};

class BoxCases : public testing::TestWithParam<Case> {};

TEST_P(BoxCases, ReadsOrFailsAsTheRulesSay) {
  const Case& c = GetParam();
  auto box = json::parse<Box>(c.text);
  EXPECT_EQ(box.value.has_value(), c.reads) << c.text << "\n" << box.error;
  if (!c.reads) {
    EXPECT_FALSE(box.error.empty());
  }
}

// Number limits come in pairs: 18446744073709551615 is 2^64-1 and reads, one more fails, and
// 4294967295 does the same for 32 bits. Values under unknown keys are skipped but still checked as
// JSON, so 01 or nul there fails the whole read. Repeats fail for a known key yet pass for an
// unknown key or inside a map. A Box array needs three to six elements.
INSTANTIATE_TEST_SUITE_P(
    Rules, BoxCases,
    testing::Values(Case{"minimal", R"({"label":"a","parts":[]})", true},
                    Case{"any_order", R"({"parts":[],"open":true,"label":"a"})", true},
                    Case{"unknown_keys_skipped", R"({"label":"a","x":{"y":[1,2.5e3,-0,"s",true,null]},"parts":[]})",
                         true},
                    Case{"unknown_key_malformed_number", R"({"label":"a","x":01,"parts":[]})", false},
                    Case{"unknown_key_malformed_fraction", R"({"label":"a","x":[1.],"parts":[]})", false},
                    Case{"unknown_key_malformed_literal", R"({"label":"a","x":nul,"parts":[]})", false},
                    Case{"unknown_key_bad_escape", R"({"label":"a","x":"\q","parts":[]})", false},
                    Case{"key_case_matters", R"({"Label":"a","parts":[]})", false},
                    Case{"missing_required", R"({"label":"a"})", false},
                    Case{"null_required", R"({"label":null,"parts":[]})", false},
                    Case{"null_optional", R"({"label":"a","note":null,"size":null,"parts":[]})", true},
                    Case{"null_defaulted", R"({"label":"a","open":null,"parts":[]})", false},
                    Case{"duplicate_known_key", R"({"label":"a","label":"a","parts":[]})", false},
                    Case{"duplicate_unknown_key", R"({"label":"a","z":1,"z":2,"parts":[]})", true},
                    Case{"text_from_number", R"({"label":5,"parts":[]})", false},
                    Case{"bool_from_number", R"({"label":"a","open":1,"parts":[]})", false},
                    Case{"bool_from_text", R"({"label":"a","open":"true","parts":[]})", false},
                    Case{"u64_max", R"({"label":"a","size":18446744073709551615,"parts":[]})", true},
                    Case{"u64_over", R"({"label":"a","size":18446744073709551616,"parts":[]})", false},
                    Case{"u64_negative", R"({"label":"a","size":-1,"parts":[]})", false},
                    Case{"u64_minus_zero", R"({"label":"a","size":-0,"parts":[]})", false},
                    Case{"u64_fraction", R"({"label":"a","size":5.0,"parts":[]})", false},
                    Case{"u64_exponent", R"({"label":"a","size":1e3,"parts":[]})", false},
                    Case{"u32_max", R"({"label":"a","parts":[{"name":"p","count":4294967295}]})", true},
                    Case{"u32_over", R"({"label":"a","parts":[{"name":"p","count":4294967296}]})", false},
                    Case{"nested_failure_fails_all", R"({"label":"a","parts":[{"name":"p"},{"count":1}]})", false},
                    Case{"list_null", R"({"label":"a","parts":null})", false},
                    Case{"list_object", R"({"label":"a","parts":{}})", false},
                    Case{"map_repeated_key", R"({"label":"a","parts":[],"tags":{"k":"1","k":"2"}})", true},
                    Case{"map_wrong_value", R"({"label":"a","parts":[],"tags":{"k":1}})", false},
                    Case{"array_full", R"(["a",null,[],{},5,true])", true},
                    Case{"array_defaults_left_off", R"(["a",null,[]])", true},
                    Case{"array_optional_needs_element", R"(["a"])", false},
                    Case{"array_too_long", R"(["a",null,[],{},5,true,1])", false},
                    Case{"array_nested_record", R"(["a","n",[["p",null]]])", true},
                    Case{"array_nested_too_short", R"(["a","n",[["p"]]])", false},
                    Case{"neither_object_nor_array", R"("a")", false},
                    Case{"white_space_after", "{\"label\":\"a\",\"parts\":[]} \n\t", true},
                    Case{"text_after", R"({"label":"a","parts":[]} x)", false},
                    Case{"second_document_after", R"({"label":"a","parts":[]}{})", false},
                    Case{"cut_off", R"({"label":"a","parts":[)", false}, Case{"empty", "", false},
                    Case{"escaped_key", R"({"l\u0061bel":"a","parts":[]})", true}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(JsonRead, KeepsValuesAndDefaults) {
  auto box = json::parse<Box>(R"({"label":"a\nb","parts":[{"name":"p","count":3}],"tags":{"k":"1","k":"2"}})");
  ASSERT_TRUE(box) << box.error;
  EXPECT_EQ(box->label, "a\nb");
  EXPECT_FALSE(box->note);
  ASSERT_EQ(box->parts.size(), 1u);
  EXPECT_EQ(box->parts[0].count, 3u);
  // Inside a map the later of two equal keys wins, even while repeated record keys fail.
  EXPECT_EQ(box->tags.at("k"), "2");
  EXPECT_FALSE(box->size);
  EXPECT_FALSE(box->open);
}

TEST(JsonRead, DuplicatePolicy) {
  const std::string text = R"({"label":"first","parts":[],"label":"last"})";
  EXPECT_FALSE(json::parse<Box>(text, json::Duplicates::Fail));
  auto box = json::parse<Box>(text, json::Duplicates::LastWins);
  ASSERT_TRUE(box) << box.error;
  EXPECT_EQ(box->label, "last");
}

TEST(JsonRead, NestingLimit) {
  // The brackets sit under a key Box does not know, so the limit must hold for skipped values too.
  // nested(2) ends in "deep":[[]]}.
  auto nested = [](int levels) {
    return R"({"label":"a","parts":[],"deep":)" + std::string(levels, '[') + std::string(levels, ']') + "}";
  };
  // The record itself is one level, so 126 more make 127.
  EXPECT_TRUE(json::parse<Box>(nested(126))) << json::parse<Box>(nested(126)).error;
  // 127 arrays inside the record make 128 levels, one more than the default allows.
  EXPECT_FALSE(json::parse<Box>(nested(127)));
  EXPECT_FALSE(json::parse<Box>(nested(5000)));
  // A read with a limit of its own takes exactly that many levels.
  EXPECT_TRUE(json::parse<Box>(nested(127), json::Duplicates::Fail, 128));
  EXPECT_FALSE(json::parse<Box>(nested(128), json::Duplicates::Fail, 128));
}

TEST(JsonRead, FieldIndex) {
  EXPECT_EQ(json::field_index<Box>("label"), 0u);
  EXPECT_EQ(json::field_index<Box>("open"), 5u);
  // Keys are compared by case, and a key that matches nothing gives 6, the number of fields, one
  // past the last index.
  EXPECT_EQ(json::field_index<Box>("Open"), 6u);
}

TEST(JsonRead, ListsAsDocuments) {
  // Elements of one list may mix the object and array forms; the second Part is read by position.
  auto parts = json::parse<std::vector<sample::Part>>(R"([{"name":"a"},["b",2]])");
  ASSERT_TRUE(parts) << parts.error;
  ASSERT_EQ(parts->size(), 2u);
  EXPECT_EQ((*parts)[1].count, 2u);
  EXPECT_FALSE(json::parse<std::vector<sample::Part>>("null"));
}

}  // namespace
