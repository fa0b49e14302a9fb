// The apps feed reader: which documents it takes, what absent and null
// stand for, and the built-in document.
#include "apps/feed.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

// Leaves `size` out, so the documents built on it also take the absent-size path;
// AbsentFieldsTakeTheirDefaults expects std::nullopt for it. It is spliced in as text and so has
// to stay a complete JSON object.
const std::string installer = R"({"url":"https://h.example/a.zip","sha256":"ab","registry_key":"k"})";

// A smallest valid app, with `more` members added at its end.
std::string app(const std::string& more = "", const std::string& key = "a") {
  // `more` goes in raw before the closing brace, so it has to start with a comma:
  // app(R"(,"tags":null)") ends in ...},"tags":null}. The key is not escaped either.
  return R"({"key":")" + key + R"(","name":"A","version":"1.0.0","installer":)" + installer + more + "}";
}
// `apps` is the inside of the list, with the commas between apps written by the caller, as in
// app() + "," + app(). `more` lands after the closing bracket and needs its own leading comma.
std::string apps_doc(const std::string& apps, const std::string& more = "") {
  return R"({"apps":[)" + apps + "]" + more + "}";
}

// One row of the table below; `what` is printed when the row fails. The text is a std::string
// because many rows are joined from pieces at run time.
struct Case {
  const char* what;
  std::string text;
  bool accepted;
};

// Checks acceptance alone; the values are looked at in the tests below. One bad app refuses the
// whole document, even beside a good one. Numbers are tried on both sides of their limit: id
// 4294967295 (2^32-1) passes and 4294967296 fails, size 2^64-1 passes and 2^64 fails. An integer
// has to be written plainly, so 1.0, 1e0 and 5e6 are refused although their values are whole.
TEST(AppsFeedReader, AcceptsAndRejectsWholeDocuments) {
  // The last row lists this group twice and is accepted: the reader does not ask for unique group
  // ids.
  const std::string group = R"({"id":1,"name":"G"})";
  // Null passes for the optional members, such as headline, icon or size. Members with a plain
  // default, such as tagline, tags or notes, may be left out but not written as null. A declared
  // key given twice is refused even if the first value is null, while the undeclared "z" may
  // repeat; its value still has to be well-formed JSON. Objects may also come as arrays of their
  // values in order: [1,"G"] is a group with the rest defaulted, five values are too many, and a
  // screenshot has to spell out its caption, if only as null.
  const Case cases[] = {
      {"empty list of apps, no groups", R"({"apps":[]})", true},
      {"no apps", R"({"groups":[]})", false},
      {"apps not a list", R"({"apps":{}})", false},
      {"white space around", " \n\t{\"apps\":[]}\r\n ", true},
      {"second value after the document", R"({"apps":[]} {})", false},
      {"one smallest app", apps_doc(app()), true},
      {"trailing comma in a list of texts", apps_doc(app(R"(,"tags":["a",])")), false},
      {"trailing comma after the last app", R"({"apps":[)" + app() + ",]}", false},
      {"comment", R"({"apps":[] /* no */})", false},
      {"null tagline of an app", apps_doc(app(R"(,"tagline":null)")), false},
      {"null tagline of a group", R"({"groups":[{"id":1,"name":"G","tagline":null}],"apps":[]})", false},
      {"null features", apps_doc(app(R"(,"features":null)")), false},
      {"null requirements", apps_doc(app(R"(,"requirements":null)")), false},
      {"null tags", apps_doc(app(R"(,"tags":null)")), false},
      {"null media", apps_doc(app(R"(,"media":null)")), false},
      {"null notes", apps_doc(app(R"(,"notes":null)")), false},
      {"null installer", apps_doc(R"({"key":"a","name":"A","version":"1.0.0","installer":null})"), false},
      {"null groups", R"({"groups":null,"apps":[]})", false},
      {"null featured", R"({"groups":[{"id":1,"name":"G","featured":null}],"apps":[]})", false},
      {"null optional texts",
       apps_doc(app(R"(,"headline":null,"color":null,"group":null,"description_html":null,"released":null)")), true},
      {"null icon and caption",
       apps_doc(app(R"(,"media":{"icon":null,"screenshots":[{"thumb":"t","full":"f","caption":null}]})")), true},
      {"null size",
       apps_doc(
           R"({"key":"a","name":"A","version":"1","installer":{"url":"u","size":null,"sha256":"s","registry_key":"r"}})"),
       true},
      {"id 1.0", R"({"groups":[{"id":1.0,"name":"G"}],"apps":[]})", false},
      {"id -1", R"({"groups":[{"id":-1,"name":"G"}],"apps":[]})", false},
      {"id 4294967296", R"({"groups":[{"id":4294967296,"name":"G"}],"apps":[]})", false},
      {"id 4294967295", R"({"groups":[{"id":4294967295,"name":"G"}],"apps":[]})", true},
      {"id 1e0", R"({"groups":[{"id":1e0,"name":"G"}],"apps":[]})", false},
      {"id as text", R"({"groups":[{"id":"1","name":"G"}],"apps":[]})", false},
      {"group 4294967296", apps_doc(app(R"(,"group":4294967296)")), false},
      {"size as a plain integer",
       apps_doc(
           R"({"key":"a","name":"A","version":"1","installer":{"url":"u","size":5000000,"sha256":"s","registry_key":"r"}})"),
       true},
      {"size with an exponent",
       apps_doc(
           R"({"key":"a","name":"A","version":"1","installer":{"url":"u","size":5e6,"sha256":"s","registry_key":"r"}})"),
       false},
      {"size 2^64-1",
       apps_doc(
           R"({"key":"a","name":"A","version":"1","installer":{"url":"u","size":18446744073709551615,"sha256":"s","registry_key":"r"}})"),
       true},
      {"size 2^64",
       apps_doc(
           R"({"key":"a","name":"A","version":"1","installer":{"url":"u","size":18446744073709551616,"sha256":"s","registry_key":"r"}})"),
       false},
      {"one app without installer, beside a good one", apps_doc(app() + R"(,{"key":"b","name":"B","version":"1.0.0"})"),
       false},
      {"one app without version", apps_doc(app() + R"(,{"key":"b","name":"B","installer":)" + installer + "}"), false},
      {"one app without name", apps_doc(app() + R"(,{"key":"b","version":"1","installer":)" + installer + "}"), false},
      {"one app without key", apps_doc(app() + R"(,{"name":"B","version":"1","installer":)" + installer + "}"), false},
      {"installer without sha256",
       apps_doc(R"({"key":"a","name":"A","version":"1","installer":{"url":"u","registry_key":"r"}})"), false},
      {"key twice", apps_doc(app(R"(,"key":"b")")), false},
      {"key twice, the first null",
       apps_doc(R"({"key":null,"key":"a","name":"A","version":"1","installer":)" + installer + "}"), false},
      {"undeclared keys anywhere",
       R"({"schema":1,"x":{"a":[[1],{"b":[]}]},"groups":[{"id":1,"name":"G","y":[{}]}],"apps":[)" +
           app(R"(,"z":{"q":[1,2,{"r":null}]},"z":true,"notes":{"en":"E","fr":"F","de":{"x":[]}})") + "]}",
       true},
      {"undeclared key inside the installer",
       apps_doc(
           R"({"key":"a","name":"A","version":"1","installer":{"url":"u","sha256":"s","registry_key":"r","mirror":["x"]}})"),
       true},
      {"undeclared key holding malformed JSON", R"({"schema":[1,],"apps":[]})", false},
      {"undeclared key holding a bad literal", R"({"schema":nul,"apps":[]})", false},
      {"group given as an array of a number and a text", R"({"groups":[[1,"G"]],"apps":[]})", true},
      {"group array with too many values", R"({"groups":[[1,"G","t",false,2]],"apps":[]})", false},
      {"screenshot given as two texts", apps_doc(app(R"(,"media":{"screenshots":[["t","f"]]})")), false},
      {"screenshot given as two texts and null", apps_doc(app(R"(,"media":{"screenshots":[["t","f",null]]})")), true},
      {"document as an array of its values", R"([[],[]])", true},
      {"document array without apps", R"([[]])", false},
      {"a feature that is a number", apps_doc(app(R"(,"features":["x",2])")), false},
      {"featured as a number", R"({"groups":[{"id":1,"name":"G","featured":1}],"apps":[]})", false},
      {"top level a string", R"("apps")", false},
      {"empty text", "", false},
      {"group list", R"({"groups":[)" + group + "," + group + R"(],"apps":[]})", true},
  };
  // EXPECT rather than ASSERT, so a failing row does not hide the ones after it.
  for (const auto& c : cases)
    EXPECT_EQ(static_cast<bool>(apps::read_doc(c.text)), c.accepted) << c.what << "\n" << c.text;
}

TEST(AppsFeedReader, AbsentFieldsTakeTheirDefaults) {
  auto doc = apps::read_doc(apps_doc(app()));
  // Stops here on failure, since the lines below dereference the result.
  ASSERT_TRUE(doc) << doc.error;
  EXPECT_TRUE(doc->groups.empty());
  ASSERT_EQ(doc->apps.size(), 1u);
  const apps::Raw& a = doc->apps[0];
  EXPECT_EQ(a.tagline, "");
  // Optional members come back unset, not as empty texts; the tagline above is a plain text whose
  // default is "".
  EXPECT_FALSE(a.headline || a.color || a.group || a.description_html || a.released);
  EXPECT_TRUE(a.features.empty() && a.requirements.empty() && a.tags.empty());
  EXPECT_EQ(a.media, apps::RawMedia{});
  EXPECT_EQ(a.notes.en, "");
  // The inner parentheses keep the commas in the braces from being read as further macro
  // arguments.
  EXPECT_EQ(a.installer, (apps::Installer{"https://h.example/a.zip", std::nullopt, "ab", "k"}));

  // The array form with two of four values: 7 and "Tools" fill id and name, while tagline and
  // featured take their defaults.
  auto group = apps::read_doc(R"({"groups":[[7,"Tools"]],"apps":[]})");
  ASSERT_TRUE(group);
  EXPECT_EQ(group->groups.at(0), (apps::Group{7, "Tools", "", false}));
}

TEST(AppsFeedReader, KeepsValuesAsWritten) {
  // Both apps carry the default key "a", which lets the test show that the reader neither merges
  // nor drops them.
  auto doc = apps::read_doc(apps_doc(
      app(R"(,"notes":{"fr":"seulement"},"group":3,"headline":"  ","media":{"icon":"i","screenshots":[{"thumb":"t","full":"f","caption":"c"}]})") +
      "," + app(R"(,"tagline":"second")")));
  ASSERT_TRUE(doc) << doc.error;
  ASSERT_EQ(doc->apps.size(), 2u);
  EXPECT_EQ(doc->apps[0].notes.en, "") << "notes in another language only";
  EXPECT_EQ(doc->apps[0].group, 3u);
  EXPECT_EQ(doc->apps[0].headline, "  ") << "the reader keeps blank texts; the conversion drops them";
  EXPECT_EQ(doc->apps[0].media.icon, "i");
  EXPECT_EQ(doc->apps[0].media.screenshots.at(0), (apps::RawShot{"t", "f", "c"}));
  EXPECT_EQ(doc->apps[1].key, "a") << "two apps with one key are both kept";
  EXPECT_EQ(doc->apps[1].tagline, "second");
}

// Either list is enough on its own: the first line matches through the second list, the next
// through the first. Case and the space count, so ".net 9" and ".NET9" do not match.
TEST(AppsFeedReader, RuntimeRuleIsAnExactSubstring) {
  EXPECT_TRUE(apps::needs_dotnet9({"Windows 11"}, {"Tools", ".NET 9"}));
  EXPECT_TRUE(apps::needs_dotnet9({"The .NET 9 Desktop Runtime"}, {}));
  EXPECT_FALSE(apps::needs_dotnet9({"the .net 9 desktop runtime"}, {"Tools"}));
  EXPECT_FALSE(apps::needs_dotnet9({".NET 8"}, {".NET9"}));
}

TEST(AppsBuiltinFeed, HoldsTheFiveAppsInThreeGroups) {
  const std::string_view bytes = apps::builtin_feed_bytes();
  // Pins the exact length, so an edit of the built-in document that changes its length, if only by
  // a space, has to change this number too.
  EXPECT_EQ(bytes.size(), 14072u);
  auto doc = apps::read_doc(bytes);
  ASSERT_TRUE(doc) << doc.error;
  ASSERT_EQ(doc->groups.size(), 3u);
  // Ids run 1, 2, 3 in list order, which the group numbers in the table below rely on.
  for (std::uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(doc->groups[i].id, i + 1);
    EXPECT_FALSE(doc->groups[i].name.empty());
    EXPECT_FALSE(doc->groups[i].tagline.empty());
    EXPECT_FALSE(doc->groups[i].featured);
  }
  struct Expected {
    const char* key;
    std::uint32_t group;
    std::size_t shots;
    const char* version;
    const char* color;
  };
  // Rows are compared by index, so their order has to be the order of the apps in the document.
  const Expected expected[] = {{"caddry", 1, 1, "1.1.1", "#2FB7C9"},
                               {"glimmick", 2, 3, "1.7.0", "#E46FA6"},
                               {"parlowen", 2, 5, "2.2.0", "#6B5CE6"},
                               {"tesserin", 3, 4, "2.1.1", "#2E8BDB"},
                               {"kettlow", 3, 3, "2.0.1", "#E8790F"}};
  ASSERT_EQ(doc->apps.size(), 5u);
  // regex_match needs the whole text to fit: upper-case hex digits in groups of 8-4-4-4-12 within
  // braces, then _is1.
  const std::regex registry_key(R"(\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\}_is1)");
  // Lower case is asked of the built-in digests, though the download itself also takes upper-case
  // ones.
  const std::regex digest("[0-9a-f]{64}");
  for (std::size_t i = 0; i < 5; ++i) {
    const apps::Raw& a = doc->apps[i];
    // Adds the app's key to each failure message from this pass of the loop.
    SCOPED_TRACE(a.key);
    EXPECT_EQ(a.key, expected[i].key);
    EXPECT_NE(a.key, apps::own_key);
    EXPECT_EQ(a.group, expected[i].group);
    EXPECT_EQ(a.media.screenshots.size(), expected[i].shots);
    EXPECT_EQ(a.version, expected[i].version);
    EXPECT_EQ(a.color, expected[i].color);
    EXPECT_EQ(a.features.size(), 7u);
    EXPECT_EQ(a.requirements.size(), 3u);
    EXPECT_TRUE(a.tags.size() == 3 || a.tags.size() == 4);
    EXPECT_TRUE(a.media.icon);
    // The caption is tested for presence first, so an unset one fails the check instead of being
    // dereferenced.
    for (const auto& s : a.media.screenshots) EXPECT_TRUE(s.caption && !s.caption->empty());
    EXPECT_TRUE(a.headline && a.description_html && a.released && !a.tagline.empty() && !a.notes.en.empty());
    EXPECT_TRUE(a.installer.url.starts_with("https://www.quillmoor.example/"));
    // Ties the address to the version: an app at 1.1.1 needs a URL ending in 1.1.1.zip, so the two
    // have to be changed together.
    EXPECT_TRUE(a.installer.url.ends_with(a.version + ".zip"));
    EXPECT_TRUE(std::regex_match(a.installer.sha256, digest));
    EXPECT_TRUE(std::regex_match(a.installer.registry_key, registry_key));
    // Has to be an ASSERT, because the two range checks dereference the size.
    ASSERT_TRUE(a.installer.size);
    // A loose range in bytes, which catches a size entered in another unit: 5000 for five million
    // would fail.
    EXPECT_GE(*a.installer.size, 2'000'000u);
    EXPECT_LE(*a.installer.size, 7'000'000u);
  }
}

}  // namespace
