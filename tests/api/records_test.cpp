// The service's records read from parsed answers, tolerant exactly as far as
// the reading rules allow.
#include "api/records.h"

#include <gtest/gtest.h>

#include "api/json_value.h"

namespace {

using api::parse_json;

// The line break and the spaces lie inside the raw string, between two members, where JSON allows
// white space.
const std::string kDevice = R"({"kind":"app","ref":"d1","label":"Hangar PC","since":"2026-01-02","last":"2026-12-01",
                                "current":true})";
const std::string kEmail = R"({"email":"a@b.co","primary":true,"owned":2})";

// Joins the pieces as plain text without checking them, so a row can put in broken or positional
// records. The tail lands after the devices array and must be empty or start with a comma. Since
// "notices":true is already written, a tail that names notices again makes a repeated key.
std::string me_with(const std::string& email_record, const std::string& device_record, const std::string& tail) {
  return R"({"email":"a@b.co","owned":[{"slug":"dc3","bought_with":"a@b.co"}],"emails":[)" + email_record +
         R"(],"notices":true,"devices":[)" + device_record + "]" + tail + "}";
}

// Checks only whether a record reads at all; the values are checked in the next test. An object
// may leave out polar_portal and may carry unknown keys, but not lack notices. The positional form
// is stricter: it needs its six places, with null for no portal, so five or seven elements fail.
TEST(MeRecord, ReadsAndFails) {
  struct Case {
    std::string text;
    bool reads;
  };
  // The owned counts probe an unsigned 64-bit range: 18446744073709551615 is 2^64-1 and reads, one
  // more fails. Fractions and exponents fail even when the number is whole, as 5.0 and 1e3 are.
  // The same -0 under an unknown key does no harm, because only the fields of the record are
  // judged.
  const Case cases[] = {
      {me_with(kEmail, kDevice, ""), true},
      {me_with(kEmail, kDevice, R"(,"polar_portal":null)"), true},
      {me_with(kEmail, kDevice, R"(,"polar_portal":"https://portal.example/x")"), true},
      {me_with(kEmail, kDevice, R"(,"polar_portal":5)"), false},
      {me_with(kEmail, kDevice, R"(,"polar_portal":false)"), false},
      {me_with(R"({"email":"a@b.co","primary":true,"owned":0})", kDevice, ""), true},
      {me_with(R"({"email":"a@b.co","primary":true,"owned":18446744073709551615})", kDevice, ""), true},
      {me_with(R"({"email":"a@b.co","primary":true,"owned":-1})", kDevice, ""), false},
      // A minus sign fails even on zero.
      {me_with(R"({"email":"a@b.co","primary":true,"owned":-0})", kDevice, ""), false},
      {me_with(R"({"email":"a@b.co","primary":true,"owned":-0.0})", kDevice, ""), false},
      {me_with(kEmail, kDevice, R"(,"extra":-0)"), true},
      {me_with(R"({"email":"a@b.co","primary":true,"owned":1.5})", kDevice, ""), false},
      {me_with(R"({"email":"a@b.co","primary":true,"owned":5.0})", kDevice, ""), false},
      {me_with(R"({"email":"a@b.co","primary":true,"owned":1e3})", kDevice, ""), false},
      {me_with(R"({"email":"a@b.co","primary":true,"owned":18446744073709551616})", kDevice, ""), false},
      {me_with(kEmail, R"({"kind":"app","ref":"d","label":"l","since":"s","last":"l","current":1})", ""), false},
      {me_with(kEmail, R"({"kind":"app","ref":"d","label":"l","since":"s","last":"l","current":"true"})", ""), false},
      {me_with(kEmail, R"(["web","r","Browser","2026-01-01","2026-01-02",false])", ""), true},
      {me_with(R"({"Email":"a@b.co","primary":true,"owned":2})", kDevice, ""), false},
      {me_with(kEmail, kDevice, R"(,"extra":{"deep":[1,{"x":null}]},"more":[])"), true},
      // A repeated key counts once, with its last value, even after a wrong type.
      {me_with(kEmail, kDevice, R"(,"notices":"yes","notices":false)"), true},
      {me_with(kEmail, kDevice, R"(,"notices":false,"notices":"yes")"), false},
      {R"(["a@b.co",[],[],true,[],null])", true},
      {R"(["a@b.co",[],[],true,[],"https://p"])", true},
      {R"(["a@b.co",[],[],true,[]])", false},
      {R"(["a@b.co",[],[],true,[],null,7])", false},
      {R"({"email":"a@b.co","owned":[],"emails":[],"devices":[]})", false},
      {R"({"email":"a@b.co","owned":null,"emails":[],"notices":true,"devices":[]})", false},
      {"null", false},
      {"true", false},
      {"42", false},
      {R"("text")", false},
      {"not json at all", false},
  };
  // The conversion to bool asks only whether a record came back; the row's text is printed on
  // failure, as the rows have no names.
  for (const auto& c : cases) EXPECT_EQ(bool(api::Me::deserialize(parse_json(c.text))), c.reads) << c.text;
}

TEST(MeRecord, Values) {
  // The tail sets notices to false after the true that me_with wrote, so the false read below also
  // shows that the last value wins.
  auto me = api::Me::deserialize(parse_json(me_with(kEmail, kDevice, R"(,"notices":false,"polar_portal":"p")")));
  ASSERT_TRUE(me);
  EXPECT_EQ(me->email, "a@b.co");
  EXPECT_EQ(me->owned, (std::vector<api::Owned>{{"dc3", "a@b.co"}}));
  EXPECT_EQ(me->emails, (std::vector<api::Email>{{"a@b.co", true, 2}}));
  EXPECT_FALSE(me->notices);
  ASSERT_EQ(me->devices.size(), 1u);
  EXPECT_EQ(me->devices[0], (api::Device{"app", "d1", "Hangar PC", "2026-01-02", "2026-12-01", true}));
  EXPECT_EQ(me->polar_portal, "p");
}

// Each of these records is read from an object by key or from an array by position.
TEST(OtherRecords, ContactFormAuthStartLink) {
  // The two topics use different forms on purpose: the first is keyed, the second positional, and
  // one list may mix them.
  auto form = api::ContactForm::deserialize(
      parse_json(R"({"topics":[{"key":"general","label":"General"},["support","Support"]],"message_min":10,
                     "message_max":900})"));
  ASSERT_TRUE(form);
  EXPECT_EQ(form->topics, (std::vector<api::Topic>{{"general", "General"}, {"support", "Support"}}));
  EXPECT_EQ(form->message_min, 10u);
  EXPECT_EQ(form->message_max, 900u);
  EXPECT_TRUE(api::ContactForm::deserialize(parse_json(R"({"topics":[],"message_min":0,"message_max":0})")));
  // A positional topic needs both key and label, and the failing topic takes the whole form down
  // with it.
  EXPECT_FALSE(api::ContactForm::deserialize(parse_json(R"({"topics":[["only-key"]],"message_min":0,
                                                             "message_max":0})")));
  EXPECT_FALSE(api::ContactForm::deserialize(parse_json(R"({"topics":[],"message_min":0})")));

  EXPECT_EQ(*api::AuthStart::deserialize(parse_json(R"({"request_id":"r","expires_in":900,"interval":0})")),
            (api::AuthStart{"r", 900, 0}));
  // The places follow the order request_id, expires_in, interval, so 60 is the expiry and 5 the
  // interval.
  EXPECT_EQ(*api::AuthStart::deserialize(parse_json(R"(["r",60,5])")), (api::AuthStart{"r", 60, 5}));
  EXPECT_FALSE(api::AuthStart::deserialize(parse_json(R"({"request_id":7,"expires_in":900,"interval":2})")));
  EXPECT_FALSE(api::AuthStart::deserialize(parse_json(R"({"request_id":"r","expires_in":-5,"interval":2})")));
  EXPECT_FALSE(api::AuthStart::deserialize(parse_json(R"(["r",60,-0])")));

  EXPECT_EQ(*api::Link::deserialize(parse_json(R"({"version":"1.2.0","filename":"a.zip","size":123,"url":"u"})")),
            (api::Link{"1.2.0", "a.zip", 123, "u"}));
  // Differs from the accepted link above only in the quotes around 123: digits in a string aren't
  // converted to a number.
  EXPECT_FALSE(api::Link::deserialize(parse_json(R"({"version":"1.2.0","filename":"a.zip","size":"123","url":"u"})")));
}

// A list reads whole or not at all: one bad element leaves no result, not a shorter list of the
// good ones.
TEST(RecordLists, StopAtTheFirstFailingElement) {
  EXPECT_EQ(api::read_owned_list(parse_json(R"([{"slug":"a","bought_with":"x"},["b","y"]])"))->size(), 2u);
  // The second element lacks bought_with, so the good first one is lost as well.
  EXPECT_FALSE(api::read_owned_list(parse_json(R"([{"slug":"a","bought_with":"x"},{"slug":"b"}])")));
  EXPECT_FALSE(api::read_email_list(parse_json(R"([{"email":"a@b.co","primary":true,"owned":-0}])")));
  // A single topic outside an array isn't taken as a list of one.
  EXPECT_FALSE(api::read_topic_list(parse_json(R"({"key":"a","label":"b"})")));
  // An empty array is a successful read with no elements, which callers must keep apart from a
  // failed read.
  EXPECT_TRUE(api::read_device_list(parse_json("[]")));
  EXPECT_EQ(api::read_email_list(parse_json("[" + kEmail + "]"))->front().owned, 2u);
}

// What the client reads from an answer it would read the same from the
// answer's compact text: the text parses back to the value, and no record
// takes one and refuses the other.
TEST(JsonValue, ACompactTextReadsAsItsValue) {
  // Most inputs carry a minus zero, the value whose sign a compact text could lose. Were -0
  // written as 0, the count would be refused on the first reading and accepted on the second.
  const std::string inputs[] = {
      me_with(R"({"email":"a@b.co","primary":true,"owned":-0})", kDevice, ""),
      R"({"email":"a@b.co","primary":false,"owned":-0})",
      R"(["a@b.co",true,-0])",
      R"([{"email":"a@b.co","primary":true,"owned":-0}])",
      R"(["r",60,-0])",
      R"({"email":"a@b.co","primary":true,"owned":-0.0})",
      R"({"email":"a@b.co","primary":true,"owned":0})",
  };
  for (const std::string& input : inputs) {
    SCOPED_TRACE(input);
    const api::Json value = parse_json(input);
    const std::string text = api::compact(value);
    const api::Json again = parse_json(text);
    // Writing, parsing and writing again has to settle on the same text at once.
    EXPECT_EQ(api::compact(again), text);
    // Every input goes through all four readers, also those of another shape. Two refusals compare
    // equal, so what is tested is that both readings agree, not that they succeed.
    EXPECT_EQ(api::Me::deserialize(value).value, api::Me::deserialize(again).value);
    EXPECT_EQ(api::Email::deserialize(value).value, api::Email::deserialize(again).value);
    EXPECT_EQ(api::AuthStart::deserialize(value).value, api::AuthStart::deserialize(again).value);
    EXPECT_EQ(api::read_email_list(value).value, api::read_email_list(again).value);
  }
  // Index 1 is the bare email object with owned -0, so this line depends on the order of the
  // inputs above. It pins the refusal itself, which the comparisons in the loop would not.
  EXPECT_FALSE(api::Email::deserialize(parse_json(api::compact(parse_json(inputs[1])))));
  // Minus zero is written as -0.0, which keeps its sign; plain zero and -1 stay integers.
  EXPECT_EQ(api::compact(parse_json("[-0,0,-1]")), "[-0.0,0,-1]");
}

// A text that can't be parsed gives a null value instead of an exception, so a caller can't tell
// it from a literal null.
TEST(JsonValue, ParsingRules) {
  EXPECT_TRUE(parse_json("").is_null());
  // A complete value followed by anything but white space is refused as a whole; the leading
  // object isn't salvaged.
  EXPECT_TRUE(parse_json("{} x").is_null());
  EXPECT_EQ(parse_json(R"({"a":1,"a":2})")["a"], 2);
  // Nesting far past any record is refused before anything walks it.
  EXPECT_TRUE(parse_json(std::string(100000, '[') + std::string(100000, ']')).is_null());
  // One hundred levels still parse, so the limit lies somewhere between this and the depth refused
  // above.
  EXPECT_FALSE(parse_json(std::string(100, '[') + std::string(100, ']')).is_null());
  // The keys go in as b, a and come out as a, b, with no spaces: equal objects give equal text
  // whatever order they were built in.
  EXPECT_EQ(api::compact(api::Json{{"b", 1}, {"a", {1, 2}}}), R"({"a":[1,2],"b":1})");
}

}  // namespace
