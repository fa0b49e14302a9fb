#pragma once
// The article records written back as JSON, in the object form or the array
// form, so the article fuzzers can check that what reads is read the same
// way again.
#include <nlohmann/json.hpp>
#include <string>

#include "articles/records.h"

namespace fuzz {

template <class T>
nlohmann::ordered_json optional_json(const std::optional<T>& v) {
  return v ? nlohmann::ordered_json(*v) : nlohmann::ordered_json(nullptr);
}

inline nlohmann::ordered_json subject_json(const articles::RawSubject& s, bool array) {
  if (array) return nlohmann::ordered_json::array({s.type, s.key, s.name, optional_json(s.color)});
  return {{"type", s.type}, {"key", s.key}, {"name", s.name}, {"color", optional_json(s.color)}};
}

inline nlohmann::ordered_json raw_json(const articles::Raw& r, bool array) {
  nlohmann::ordered_json subject = r.subject ? subject_json(*r.subject, array) : nlohmann::ordered_json(nullptr);
  if (array) {
    return nlohmann::ordered_json::array({r.slug, r.title, optional_json(r.excerpt), r.author,
                                          optional_json(r.author_avatar), optional_json(r.date), r.reading_time,
                                          optional_json(r.cover), r.url, subject, optional_json(r.body_html)});
  }
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  // Reversed, so the reader's "any order" is exercised too.
  j["body_html"] = optional_json(r.body_html);
  j["subject"] = subject;
  j["url"] = r.url;
  j["cover"] = optional_json(r.cover);
  j["reading_time"] = r.reading_time;
  j["date"] = optional_json(r.date);
  j["author_avatar"] = optional_json(r.author_avatar);
  j["author"] = r.author;
  j["excerpt"] = optional_json(r.excerpt);
  j["title"] = r.title;
  j["slug"] = r.slug;
  return j;
}

inline std::string dump(const nlohmann::ordered_json& j) {
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::strict);
}

}  // namespace fuzz
