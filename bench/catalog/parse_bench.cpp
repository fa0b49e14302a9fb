// Reading a catalog of 500 products into records, beside simdjson merely
// walking the same document (every value visited, nothing kept): the ratio of
// the two is the cost of the records.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <nlohmann/json.hpp>

#include "catalog/parse.h"

namespace {

// Stretches the demo catalog to 500 products and times two readers over that same text: the
// program's own parser, which builds records, and a bare recursive walk with simdjson. The text is
// built once on first use and shared, so generating it stays out of both timings. Both report
// bytes per second over the same length, which makes the two rates directly comparable.
std::string large_catalog(std::size_t count) {
  const auto demo = nlohmann::ordered_json::parse(catalog::demo_catalog_bytes());
  nlohmann::ordered_json doc = demo;
  doc["products"] = nlohmann::ordered_json::array();
  const auto& products = demo["products"];
  for (std::size_t i = 0; i < count; ++i) {
    auto product = products[i % products.size()];
    // The index keeps repeated products distinct: with three demo products, i = 4 copies
    // products[1] and appends "-4" to its slug.
    product["slug"] = product["slug"].get<std::string>() + "-" + std::to_string(i);
    doc["products"].push_back(std::move(product));
  }
  return doc.dump();
}

const std::string& document() {
  static const std::string text = large_catalog(500);
  return text;
}

namespace od = simdjson::ondemand;

// Returns a sum that depends on each value, so no read can be dropped as unused. On-demand parsing
// decodes a value only when asked, hence the typed getter in each branch. For {"a":1} the result
// is 4: one for the object, one for its non-empty key, two for the positive number.
std::size_t walk(od::value v) {
  std::size_t n = 1;
  switch (v.type().value()) {
    case od::json_type::object:
      for (auto field : v.get_object()) {
        // The key has to be read before the value, as the on-demand parser only moves forward.
        n += field.unescaped_key().value().size() > 0;
        n += walk(field.value());
      }
      break;
    case od::json_type::array:
      for (auto element : v.get_array()) n += walk(element.value());
      break;
    case od::json_type::string:
      n += v.get_string().value().size();
      break;
    case od::json_type::number:
      n += static_cast<std::size_t>(v.get_double().value() > 0);
      break;
    case od::json_type::boolean:
      n += v.get_bool().value();
      break;
    case od::json_type::null:
      n += v.is_null().value();
      break;
  }
  return n;
}

void BM_CatalogRecords(benchmark::State& state) {
  const std::string& text = document();
  for (auto _ : state) {
    auto doc = catalog::parse(text);
    if (!doc) state.SkipWithError(doc.error.c_str());
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["products"] = 500;
}
BENCHMARK(BM_CatalogRecords)->Unit(benchmark::kMicrosecond);

void BM_SimdjsonWalkFloor(benchmark::State& state) {
  const std::string& text = document();
  od::parser parser;
  for (auto _ : state) {
    // simdjson needs spare bytes after the text, so this padded copy is made inside the timed loop
    // and counts towards the floor.
    const simdjson::padded_string padded(text);
    auto doc = parser.iterate(padded);
    benchmark::DoNotOptimize(walk(doc.get_value().value()));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SimdjsonWalkFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
