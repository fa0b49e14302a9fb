/*
 * Checks which JSON documents catalog::parse accepts, record type by record type, and what the
 * accepted ones contain. A table row describes changes to a minimal valid product; product_json
 * applies them, doc_of wraps the result in a document, and expect_case compares the outcome with
 * the row. Since one bad record must fail the whole document, a single yes or no per row is enough
 * to test any nested record. Plain tests beside the tables check the values read, the positional
 * array form of records, and the document level itself.
 */
#include <gtest/gtest.h>

#include "catalog/parse.h"
#include "doc_builder.h"

namespace {

using test_catalog::absent;
using test_catalog::doc_of;
using test_catalog::Key;
using test_catalog::product_json;

// One table row. An entry in changes replaces, adds or, with absent as its value, removes a key of
// the minimal product. Because a change to an existing key replaces it, changes cannot produce a
// duplicate; raw_members is pasted in unaltered after the other members for that purpose. Its
// default lets the other rows leave it out.
struct Case {
  const char* name;
  std::vector<Key> changes;
  bool reads;
  std::string raw_members = {};
};

// GoogleTest builds the test's full name from this, so row names must be unique within a table and
// use only ASCII letters, digits and underscores.
std::string case_name(const testing::TestParamInfo<Case>& info) { return info.param.name; }

// Compares only whether the document reads, not what it holds. On a mismatch it prints the
// generated document along with the parser's error, because the row alone does not show the full
// input.
void expect_case(const Case& c) {
  const std::string doc = doc_of(product_json(c.changes, c.raw_members));
  auto parsed = catalog::parse(doc);
  EXPECT_EQ(parsed.value.has_value(), c.reads) << doc << "\n" << parsed.error;
}

// ---- Product record ------------------------------------------------------

class ProductRecord : public testing::TestWithParam<Case> {};
// Runs once per row in a suite named Cases/ProductRecord. The plain tests called ProductRecord
// further down derive from testing::Test rather than this fixture, so GetParam is not available to
// them.
TEST_P(ProductRecord, ReadsOrFailsTheDocument) { expect_case(GetParam()); }

// Leaving a key out and setting it to null are different things: category may be absent but not
// null, while subtitle, featured and promo accept null. Prices must be written as plain integers
// up to 4294967295, so 5.0 and 1e3 fail although their values are whole. Unknown keys are skipped,
// yet their values must still be valid JSON. Slug counts as unknown, which leaves slug missing. A
// repeated key fails even with the same value. Dates and colours are not checked for form.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProductRecord,
    testing::Values(
        Case{"only_required", {}, true}, Case{"subtitle_null", {{"subtitle", "null"}}, true},
        Case{"featured_null", {{"featured", "null"}}, true}, Case{"promo_null", {{"promo", "null"}}, true},
        Case{"category_null", {{"category", "null"}}, false}, Case{"fictional_null", {{"fictional", "null"}}, false},
        Case{"features_null", {{"features", "null"}}, false},
        Case{"description_null", {{"description_html", "null"}}, false},
        Case{"videos_null", {{"videos", "null"}}, false}, Case{"slug_missing", {{"slug", absent}}, false},
        Case{"sims_missing", {{"sims", absent}}, false}, Case{"media_null", {{"media", "null"}}, false},
        Case{"available_text", {{"available", R"("yes")"}}, false}, Case{"name_number", {{"name", "5"}}, false},
        Case{"featured_zero", {{"featured", "0"}}, true}, Case{"price_max", {{"price_cents", "4294967295"}}, true},
        Case{"price_over", {{"price_cents", "4294967296"}}, false},
        Case{"price_negative", {{"price_cents", "-1"}}, false},
        Case{"price_fraction", {{"price_cents", "12.5"}}, false},
        Case{"price_point_zero", {{"price_cents", "5.0"}}, false},
        Case{"price_exponent", {{"price_cents", "1e3"}}, false}, Case{"featured_text", {{"featured", R"("1")"}}, false},
        Case{"slug_capital", {{"slug", absent}, {"Slug", R"("p")"}}, false},
        Case{"schema_and_simulators_inside", {{"schema", "1"}, {"simulators", R"([{"code":"fs2020"}])"}}, true},
        Case{"unknown_malformed", {{"note", "[1,]"}}, false},
        Case{"title_font_twice", {}, false, R"("title_font":"dm-sans")"},
        Case{"released_not_a_date", {{"released", R"("soon")"}, {"color", R"("blue")"}}, true},
        Case{"buy_url_empty", {{"buy_url", R"("")"}}, true}, Case{"features_numbers", {{"features", "[1]"}}, false}),
    case_name);

// Of the keys that may be absent only buy_url is given, as empty text, and it must not turn into
// an error. Absent text and list keys read as empty, and an absent fictional reads as false.
TEST(ProductRecord, DefaultsOfAnAbsentKey) {
  auto doc = catalog::parse(doc_of(product_json({{"buy_url", R"("")"}})));
  ASSERT_TRUE(doc) << doc.error;
  const catalog::Raw& p = doc->products.at(0);
  EXPECT_EQ(p.slug, "p");
  EXPECT_FALSE(p.subtitle || p.featured || p.price_cents || p.promo || p.released || p.release_placeholder);
  EXPECT_EQ(p.buy_url, "");
  EXPECT_TRUE(p.category.empty() && p.type.empty() && p.description_html.empty());
  EXPECT_FALSE(p.fictional);
  EXPECT_TRUE(p.other_stores.empty() && p.features.empty() && p.videos.empty());
}

// A record may also be written as an array, where position alone tells which field a value belongs
// to. The list below therefore has to follow the record's field order; inserting or moving a field
// shifts every value after it.
TEST(ProductRecord, ArrayForm) {
  const std::vector<std::string> values = {R"("p")",
                                           R"("P")",
                                           R"("#102030")",
                                           R"("dm-sans")",
                                           "null",
                                           "true",
                                           R"({"heroes":[]})",
                                           "[]",
                                           "[]",
                                           "[]",
                                           "{}",
                                           R"("payware")",
                                           R"("aircraft")",
                                           "false",
                                           "3",
                                           "1999",
                                           "null",
                                           R"("https://pay.example/p")",
                                           "[]",
                                           R"("2024-01-02")",
                                           "null",
                                           R"("<p>x</p>")",
                                           R"(["fast"])",
                                           "[]"};
  // Joins the first n values into an array, so array_of(2) gives ["p","P"] and array_of(0) gives
  // []. Past the end of the list it adds 0, which makes length 25 a test for a surplus value.
  auto array_of = [&](std::size_t n) {
    std::string out = "[";
    for (std::size_t i = 0; i < n; ++i) out += (i ? "," : "") + (i < values.size() ? values[i] : std::string("0"));
    return out + "]";
  };
  struct Length {
    std::size_t n;
    bool reads;
  };
  // Only the last three fields may be cut off, so 21 values are enough and 20 are not, even though
  // the value dropped at that point is null. The object form is looser: there category and the
  // fields after it may be absent, but in an array each gap has to be filled to keep the later
  // positions right.
  for (const auto [n, reads] :
       {Length{24, true}, Length{23, true}, Length{21, true}, Length{20, false}, Length{18, false}, Length{16, false},
        Length{13, false}, Length{12, false}, Length{11, false}, Length{0, false}, Length{25, false}}) {
    auto doc = catalog::parse(doc_of(array_of(n)));
    EXPECT_EQ(doc.value.has_value(), reads) << n << " values: " << doc.error;
  }
  // Reads the shortest accepted array again to check that values landed in their fields and that
  // the three fields cut off are empty. Positions count from 0, so featured is values[14] and
  // released is values[19].
  auto doc = catalog::parse(doc_of(array_of(21)));
  ASSERT_TRUE(doc);
  const catalog::Raw& p = doc->products[0];
  EXPECT_EQ(p.featured, 3u);
  EXPECT_EQ(p.price_cents, 1999u);
  EXPECT_EQ(p.released, "2024-01-02");
  EXPECT_TRUE(p.description_html.empty() && p.features.empty() && p.videos.empty());
  // The index is the position in the array form: videos is the last of 24 fields, so 23. A name
  // that matches no field gives the field count, 24, and matching is case-sensitive.
  EXPECT_EQ(catalog::Raw::field_index("videos"), 23u);
  EXPECT_EQ(catalog::Raw::field_index("Slug"), 24u);
}

// Slugs need not be unique for the parser: both products are kept, so code that looks one up by
// slug has to cope with duplicates. A faulty product is not dropped on its own but takes the good
// one before it down too.
TEST(ProductRecord, SameSlugTwiceAndOneFaultyProduct) {
  auto twice = catalog::parse(doc_of(product_json() + "," + product_json()));
  ASSERT_TRUE(twice) << twice.error;
  EXPECT_EQ(twice->products.size(), 2u);
  EXPECT_FALSE(catalog::parse(doc_of(product_json() + "," + product_json({{"name", absent}}))));
  EXPECT_FALSE(catalog::parse(doc_of(product_json() + ",5")));
}

// ---- Builds, simulator entries and promotions -----------------------------

const std::string build_ok = R"({"sim":"fs2020","version":"1.0.0","size":10,"packages":["a"],"changelog":[]})";

class BuildsAndPromos : public testing::TestWithParam<Case> {};
// Each row changes the builds, sims or promo value of an otherwise valid product, so a failure
// comes from that nested record.
TEST_P(BuildsAndPromos, ReadsOrFailsTheDocument) { expect_case(GetParam()); }

// In a build, version, size and runs_in may be absent, but of these runs_in may not be null. Sizes
// cover the full unsigned 64-bit range, so they must not pass through a signed or floating type.
// The array form of a build needs all six values because the required changelog comes last. A
// promotion's array may stop after two, since its end date is optional and last. A build's
// released key is skipped whatever valid JSON it holds.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildsAndPromos,
    testing::Values(
        Case{"build_full", {{"builds", "[" + build_ok + "]"}}, true},
        Case{"version_null", {{"builds", R"([{"sim":"fs2020","version":null,"packages":[],"changelog":[]}])"}}, true},
        Case{"size_null", {{"builds", R"([{"sim":"fs2020","size":null,"packages":[],"changelog":[]}])"}}, true},
        Case{"size_u64_max",
             {{"builds", R"([{"sim":"fs2020","size":18446744073709551615,"packages":[],"changelog":[]}])"}},
             true},
        Case{"size_negative", {{"builds", R"([{"sim":"fs2020","size":-1,"packages":[],"changelog":[]}])"}}, false},
        Case{"size_fraction", {{"builds", R"([{"sim":"fs2020","size":1.5,"packages":[],"changelog":[]}])"}}, false},
        Case{"runs_in_null", {{"builds", R"([{"sim":"fs2020","runs_in":null,"packages":[],"changelog":[]}])"}}, false},
        Case{"runs_in_number_value",
             {{"builds", R"([{"sim":"fs2020","runs_in":{"fs2024":1},"packages":[],"changelog":[]}])"}},
             false},
        Case{"changelog_missing", {{"builds", R"([{"sim":"fs2020","packages":[]}])"}}, false},
        Case{"packages_missing", {{"builds", R"([{"sim":"fs2020","changelog":[]}])"}}, false},
        Case{"released_ignored",
             {{"builds", R"([{"sim":"fs2020","released":{"any":[1,"x"]},"packages":[],"changelog":[]}])"}},
             true},
        Case{"build_array_six", {{"builds", R"([["fs2020",null,null,[],{},[]]])"}}, true},
        Case{"build_array_five", {{"builds", R"([["fs2020",null,null,[],{}]])"}}, false},
        Case{"build_sim_twice",
             {{"builds", R"([{"sim":"fs2020","sim":"fs2020","packages":[],"changelog":[]}])"}},
             false},
        Case{"one_faulty_build", {{"builds", "[" + build_ok + R"(,{"sim":"fs2024","packages":[]}])"}}, false},
        Case{"entry_without_level", {{"sims", R"({"fs2020":{"build":"fs2020"}})"}}, false},
        Case{"entry_array", {{"sims", R"({"fs2020":["fs2020","native"]})"}}, true},
        Case{"entry_null", {{"sims", R"({"fs2020":null})"}}, false}, Case{"sims_array", {{"sims", "[]"}}, false},
        Case{"promo_no_end", {{"promo", R"({"regular_cents":100,"percent":5})"}}, true},
        Case{"promo_array_two", {{"promo", "[100,5]"}}, true},
        Case{"promo_array_three", {{"promo", R"([100,5,"2026-09-19T22:00:00Z"])"}}, true},
        Case{"promo_array_one", {{"promo", "[100]"}}, false},
        Case{"promo_percent_over", {{"promo", R"({"regular_cents":100,"percent":4294967296})"}}, false},
        Case{"promo_regular_fraction", {{"promo", R"({"regular_cents":1.0,"percent":5})"}}, false},
        Case{"promo_text", {{"promo", R"("none")"}}, false}),
    case_name);

// Mixes both forms in one list: the first build is an array with nulls for version and size, the
// second an object. It also repeats keys inside runs_in and sims. Those are maps with free keys,
// where a repeat is allowed, unlike a repeated field of a record, which fails the document.
TEST(BuildsAndPromos, ValuesAsRead) {
  auto doc = catalog::parse(doc_of(product_json({
      {"builds", R"([["fs2020",null,null,[],{},[]],
                    {"sim":"fs2024","version":"2.0.1","size":5000000000,"packages":["p-a","p-b"],
                     "runs_in":{"fs2020":"full","fs2020":"partial"},"changelog":[]}])"},
      {"sims", R"({"fs2024":{"build":"fs2020","level":"full"},"fs2024":{"build":"fs2024","level":"native"}})"},
      {"promo", R"({"regular_cents":3999,"percent":25,"ends_at":"2026-09-19T22:00:00Z"})"},
  })));
  ASSERT_TRUE(doc) << doc.error;
  const catalog::Raw& p = doc->products[0];
  // An ASSERT rather than an EXPECT, because the lines below index both builds and must not run on
  // a shorter list.
  ASSERT_EQ(p.builds.size(), 2u);
  EXPECT_EQ(p.builds[0].sim, "fs2020");
  EXPECT_FALSE(p.builds[0].version || p.builds[0].size);
  EXPECT_TRUE(p.builds[0].runs_in.empty() && p.builds[0].changelog.empty());
  // Larger than 4294967295, so a size cut to 32 bits would show up here as 705032704.
  EXPECT_EQ(p.builds[1].size, 5000000000u);
  EXPECT_EQ(p.builds[1].runs_in.at("fs2020"), "partial");  // a repeated map key keeps its last value
  // The later entry replaces the earlier one as a whole, so build changes from fs2020 to fs2024
  // together with its level.
  EXPECT_EQ(p.sims.at("fs2024").build, "fs2024");
  ASSERT_TRUE(p.promo);
  EXPECT_EQ(p.promo->regular_cents, 3999u);
  EXPECT_EQ(p.promo->ends_at, "2026-09-19T22:00:00Z");
}

// ---- Changelog releases ---------------------------------------------------

std::string with_changelog(const std::string& changelog) {
  // Gives the value for the builds key: one build with its required keys and the changelog text
  // pasted in as it is. The caller passes JSON text, so null or a malformed release can be put in
  // the changelog's place.
  return R"([{"sim":"fs2020","packages":[],"changelog":)" + changelog + "}]";
}

class Releases : public testing::TestWithParam<Case> {};
// The rows reach the release parser through a product's build, so they also show that a fault this
// deep still fails the whole document.
TEST_P(Releases, ReadsOrFailsTheDocument) { expect_case(GetParam()); }

// A release needs version and lines, while date may be absent or null. The version is free text,
// so "next" reads. A line needs both text and sub, and sub must be a real true or false; 1 and
// "true" are not converted. In array form the date keeps its place: ["1.0.0",[]] fails because the
// list of lines lands where the date belongs.
INSTANTIATE_TEST_SUITE_P(
    Cases, Releases,
    testing::Values(
        Case{"empty_changelog", {{"builds", with_changelog("[]")}}, true},
        Case{"changelog_null", {{"builds", with_changelog("null")}}, false},
        Case{"date_absent", {{"builds", with_changelog(R"([{"version":"1.0.0","lines":[]}])")}}, true},
        Case{"date_null", {{"builds", with_changelog(R"([{"version":"1.0.0","date":null,"lines":[]}])")}}, true},
        Case{"lines_missing", {{"builds", with_changelog(R"([{"version":"1.0.0"}])")}}, false},
        Case{"version_missing", {{"builds", with_changelog(R"([{"lines":[]}])")}}, false},
        Case{"line_without_sub", {{"builds", with_changelog(R"([{"version":"1","lines":[{"text":"a"}]}])")}}, false},
        Case{"sub_number", {{"builds", with_changelog(R"([{"version":"1","lines":[{"text":"a","sub":1}]}])")}}, false},
        Case{"sub_text",
             {{"builds", with_changelog(R"([{"version":"1","lines":[{"text":"a","sub":"true"}]}])")}},
             false},
        Case{"release_array", {{"builds", with_changelog(R"([["1.0.0",null,[]]])")}}, true},
        Case{"release_array_short", {{"builds", with_changelog(R"([["1.0.0",[]]])")}}, false},
        Case{"line_array", {{"builds", with_changelog(R"([["1.0.0",null,[["fixed",false]]]])")}}, true},
        Case{"line_array_short", {{"builds", with_changelog(R"([["1.0.0",null,[["fixed"]]]])")}}, false},
        Case{"odd_version", {{"builds", with_changelog(R"([{"version":"next","lines":[]}])")}}, true},
        Case{"text_twice",
             {{"builds", with_changelog(R"([{"version":"1","lines":[{"text":"a","text":"a","sub":false}]}])")}},
             false}),
    case_name);

// Release notes are a bare array of the same release records, without an enclosing object. Object
// and array forms may be mixed, both among releases and among the lines of one release. Anything
// after the closing bracket fails, as does null in place of the array.
TEST(Releases, ReleaseNotesDocument) {
  auto notes = catalog::parse_release_notes(
      R"([{"version":"1.2.0","date":"2026-12-11","lines":[{"text":"a","sub":false},["b",true]]},["1.0.0",null,[]]])");
  ASSERT_TRUE(notes) << notes.error;
  ASSERT_EQ(notes->size(), 2u);
  EXPECT_EQ((*notes)[0].lines[1].text, "b");
  EXPECT_TRUE((*notes)[0].lines[1].sub);
  EXPECT_FALSE((*notes)[1].date);
  EXPECT_FALSE(catalog::parse_release_notes(R"([] x)"));
  EXPECT_FALSE(catalog::parse_release_notes("null"));
  EXPECT_FALSE(catalog::parse_release_notes(R"([{"version":"1","lines":[{"text":"a","sub":0}]}])"));
}

// ---- Catalog document -----------------------------------------------------

TEST(CatalogDocument, Cases) {
  // products is the expected count and is left at 0 for rows that fail or hold an empty list.
  struct DocCase {
    std::string text;
    bool reads;
    std::size_t products = 0;
  };
  // The products key is required exactly once and must be a list. White space may follow the
  // document, but any other text after it fails. In array form the products list is the document's
  // first and only value, so [[]] is an empty catalog, [] lacks the list and [[],1] has one value
  // too many.
  const DocCase cases[] = {
      {R"({"products":[]})", true},
      {R"({"schema":1,"simulators":[{"code":"fs2020","name":"A","short":"FS2020"}],"products":[]})", true},
      {"{\"products\":[]}\n\t \r\n", true},
      {R"({"products":[]} x)", false},
      {R"({"products":[]}{})", false},
      {R"({"products":[]},)", false},
      {R"({"schema":1})", false},
      {R"({"products":null})", false},
      {R"({"products":[],"products":[]})", false},
      {R"({"products":{}})", false},
      {R"([[]])", true},
      {R"([])", false},
      {R"([[],1])", false},
      {R"("products")", false},
      {"", false},
      {"\xef\xbb\xbf{\"products\":[]}", false},  // a byte-order mark is not white space
      {"{\"products\":[\"\xff\"]}", false},      // not UTF-8
      {"[[" + product_json() + "," + product_json() + "]]", true, 2},
  };
  for (const auto& c : cases) {
    auto doc = catalog::parse(c.text);
    EXPECT_EQ(doc.value.has_value(), c.reads) << c.text << "\n" << doc.error;
    // Counts products only when the document was read and should have been. The check above has
    // already reported any mismatch, and a failed result has no document to look into.
    if (doc && c.reads) {
      EXPECT_EQ(doc->products.size(), c.products) << c.text;
    }
  }
}

// ---- Media, videos and stores ---------------------------------------------

const std::string video_ok = R"({"type":"Trailers","title":"T","youtube":"abcdefghijk","featured":true})";

class MediaVideosStores : public testing::TestWithParam<Case> {};
// Covers the records nested in media, videos and other_stores, each wrapped in an otherwise valid
// product.
TEST_P(MediaVideosStores, ReadsOrFailsTheDocument) { expect_case(GetParam()); }

// Media needs only heroes; cover may be null or empty, but gallery may be absent and not null.
// Whether an array may drop its optional last value differs by record: media may omit gallery, so
// [null,[]] reads, while a store needs null for its build, so ["A","u"] fails although the object
// form may leave build out. A shot's caption is skipped as an unknown key. A video's youtube value
// is not checked for length here, so "y" reads.
INSTANTIATE_TEST_SUITE_P(
    Cases, MediaVideosStores,
    testing::Values(Case{"media_heroes_only", {{"media", R"({"heroes":[]})"}}, true},
                    Case{"media_without_heroes", {{"media", R"({"cover":"c","gallery":[]})"}}, false},
                    Case{"cover_null", {{"media", R"({"cover":null,"heroes":[]})"}}, true},
                    Case{"cover_empty", {{"media", R"({"cover":"","heroes":[]})"}}, true},
                    Case{"gallery_null", {{"media", R"({"heroes":[],"gallery":null})"}}, false},
                    Case{"shot_with_caption",
                         {{"media", R"({"heroes":[],"gallery":[{"thumb":"t","full":"f","caption":"c"}]})"}},
                         true},
                    Case{"shot_without_full", {{"media", R"({"heroes":[],"gallery":[{"thumb":"t"}]})"}}, false},
                    Case{"shot_array", {{"media", R"({"heroes":[],"gallery":[["t","f"]]})"}}, true},
                    Case{"heroes_numbers", {{"media", R"({"heroes":[1]})"}}, false},
                    Case{"media_array", {{"media", "[null,[]]"}}, true},
                    Case{"media_array_short", {{"media", "[null]"}}, false},
                    Case{"media_array_full", {{"media", R"(["c",["h"],[["t","f"]]])"}}, true},
                    Case{"media_text", {{"media", R"("m")"}}, false},
                    Case{"video_ok", {{"videos", "[" + video_ok + "]"}}, true},
                    Case{"video_without_featured", {{"videos", R"([{"type":"T","title":"T","youtube":"y"}])"}}, false},
                    Case{"video_array", {{"videos", R"([["Reviews","R","y",false]])"}}, true},
                    Case{"video_array_short", {{"videos", R"([["Reviews","R","y"]])"}}, false},
                    Case{"videos_object", {{"videos", "{}"}}, false},
                    Case{"store_build_null", {{"other_stores", R"([{"name":"A","url":"u","build":null}])"}}, true},
                    Case{"store_without_build", {{"other_stores", R"([{"name":"A","url":"u"}])"}}, true},
                    Case{"store_without_url", {{"other_stores", R"([{"name":"A"}])"}}, false},
                    Case{"store_array_two", {{"other_stores", R"([["A","u"]])"}}, false},
                    Case{"store_array_three", {{"other_stores", R"([["A","u",null]])"}}, true},
                    Case{"stores_null", {{"other_stores", "null"}}, false},
                    Case{"store_name_twice", {{"other_stores", R"([{"name":"A","name":"A","url":"u"}])"}}, false}),
    case_name);

// ---- Checklist references -------------------------------------------------

class ChecklistRefs : public testing::TestWithParam<Case> {};
// Each row replaces the product's empty checklists list, so the reference in the row is the only
// one read.
TEST_P(ChecklistRefs, ReadsOrFailsTheDocument) { expect_case(GetParam()); }

// Only title and url are required; aircraft, tagline and hero may be absent or null. In array form
// url comes last, so optional fields before it need a null and exactly five values are accepted. A
// plain text is not taken as shorthand for a reference with just a url.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChecklistRefs,
    testing::Values(Case{"title_and_url", {{"checklists", R"([{"title":"T","url":"u"}])"}}, true},
                    Case{"optionals_null",
                         {{"checklists", R"([{"aircraft":null,"title":"T","tagline":null,"hero":null,"url":"u"}])"}},
                         true},
                    Case{"array_five", {{"checklists", R"([["a","T",null,null,"u"]])"}}, true},
                    Case{"array_four", {{"checklists", R"([["a","T",null,null]])"}}, false},
                    Case{"array_six", {{"checklists", R"([["a","T",null,null,"u",1]])"}}, false},
                    Case{"title_null", {{"checklists", R"([{"title":null,"url":"u"}])"}}, false},
                    Case{"url_missing", {{"checklists", R"([{"title":"T"}])"}}, false},
                    Case{"aircraft_number", {{"checklists", R"([{"aircraft":5,"title":"T","url":"u"}])"}}, false},
                    Case{"url_twice", {{"checklists", R"([{"title":"T","url":"u","url":"u"}])"}}, false},
                    Case{"checklists_null", {{"checklists", "null"}}, false},
                    Case{"reference_text", {{"checklists", R"(["u"])"}}, false}),
    case_name);

// ---- Resources ------------------------------------------------------------

std::string resource_with(const char* size) {
  // A null pointer leaves the size key out, while the text "null" writes it with a JSON null, so
  // both ways of giving no size can be tested. Other text goes in unquoted: "2.5" gives
  // "size":2.5. The brackets around the conditional are needed because + binds tighter than ?:.
  return std::string(R"([{"family":"resource","type":"Documentation","icon":"pdf","title":"M","url":"u")") +
         (size ? std::string(",\"size\":") + size : "") + "}]";
}

class Resources : public testing::TestWithParam<Case> {};
// As in the other tables, a row must fail for one reason only, so every other required key of the
// resource has to be present.
TEST_P(Resources, ReadsOrFailsTheDocument) { expect_case(GetParam()); }

// Size may be absent, null or 0, but not negative or fractional. Although it is optional and last,
// the array form still needs it as a sixth value, null if unknown. The icon is required, and an
// extra key such as note is skipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, Resources,
    testing::Values(Case{"no_size", {{"resources", resource_with(nullptr)}}, true},
                    Case{"size_null", {{"resources", resource_with("null")}}, true},
                    Case{"size_zero", {{"resources", resource_with("0")}}, true},
                    Case{"size_negative", {{"resources", resource_with("-1")}}, false},
                    Case{"size_fraction", {{"resources", resource_with("2.5")}}, false},
                    Case{
                        "without_icon", {{"resources", R"([{"family":"f","type":"t","title":"T","url":"u"}])"}}, false},
                    Case{"extra_key",
                         {{"resources", R"([{"family":"f","type":"t","icon":"i","title":"T","url":"u","note":1}])"}},
                         true},
                    Case{"array_six", {{"resources", R"([["f","t","i","T","u",null]])"}}, true},
                    Case{"array_five", {{"resources", R"([["f","t","i","T","u"]])"}}, false},
                    Case{"resources_null", {{"resources", "null"}}, false}),
    case_name);

}  // namespace
