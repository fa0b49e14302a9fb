/*
 * Checks how picture addresses are gathered from a catalog body and ordered into two download
 * waves. The first wave holds each product's cover and first hero plus the checklist addresses,
 * and the second holds the other heroes and then the gallery pictures. The expected counts are
 * worked out from the parsed catalog, so they follow the demo data.
 */
#include "main/catalog_media.h"

#include <gtest/gtest.h>

#include "catalog/parse.h"

TEST(CatalogMedia, BrokenBodyGivesTwoEmptyLists) {
  EXPECT_EQ(catalog::media_urls("{not json"), catalog::MediaWaves{});
  EXPECT_EQ(catalog::media_urls(""), catalog::MediaWaves{});
}

TEST(CatalogMedia, WavesOfTheDemoCatalog) {
  const auto body = catalog::demo_catalog_bytes();
  auto doc = catalog::parse(body);
  ASSERT_TRUE(doc);
  const auto waves = catalog::media_urls(body);
  const auto& first = doc->products.front();
  ASSERT_TRUE(first.media.cover);
  ASSERT_GE(first.media.heroes.size(), 3u);
  // The first product opens the first wave with its cover and its first hero;
  // its other heroes open the second wave, before any gallery picture.
  EXPECT_EQ(waves.first[0], *first.media.cover);
  EXPECT_EQ(waves.first[1], first.media.heroes[0]);
  for (std::size_t i = 1; i < first.media.heroes.size(); ++i) EXPECT_EQ(waves.second[i - 1], first.media.heroes[i]);
  std::size_t extra_heroes = 0, shots = 0, first_wave = 0;
  for (const auto& p : doc->products) {
    first_wave += (p.media.cover ? 1 : 0) + (p.media.heroes.empty() ? 0 : 1);
    for (const auto& c : p.checklists) first_wave += 1 + (c.hero ? 1 : 0);
    // The test for an empty list matters: size() is unsigned, and 0 - 1 would wrap to a huge
    // number.
    extra_heroes += p.media.heroes.empty() ? 0 : p.media.heroes.size() - 1;
    shots += p.media.gallery.size();
  }
  EXPECT_EQ(waves.first.size(), first_wave);
  // Each gallery picture counts twice, as thumbnail and as full picture. The full ones therefore
  // start "shots" places after the first thumbnail.
  ASSERT_EQ(waves.second.size(), extra_heroes + 2 * shots);
  ASSERT_FALSE(first.media.gallery.empty());
  // Every thumbnail, then every full picture.
  EXPECT_EQ(waves.second[extra_heroes], first.media.gallery[0].thumb);
  EXPECT_EQ(waves.second[extra_heroes + shots], first.media.gallery[0].full);
}

// Addresses are added behind those already in the list, and a repeated checklist is added again,
// not merged.
TEST(CatalogMedia, ChecklistPicturesFollowTheirAddress) {
  std::vector<std::string> urls = {"a"};
  catalog::ChecklistRef with{std::nullopt, "T", std::nullopt, "hero.jpg", "list.json"};
  catalog::ChecklistRef without{std::nullopt, "U", std::nullopt, std::nullopt, "other.json"};
  catalog::extend_checklist_urls(urls, {with, without, with});
  EXPECT_EQ(urls, (std::vector<std::string>{"a", "list.json", "hero.jpg", "other.json", "list.json", "hero.jpg"}));
}
