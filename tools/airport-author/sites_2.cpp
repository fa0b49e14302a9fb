// Hong Kong, Innsbruck, Juneau, London Heathrow, Los Angeles.
#include "sites.h"

namespace author {

using tower::airport::Lane;
using tower::airport::Seg2;

Site vhhh() {
  Site s("VHHH", "Hong Kong", "Hong Kong", 4500, 2920, 7, 585, 4, 0);
  s.game(3.0f, {-2900, 2280}, 0, {3300, -1720}, 45, 918, 405, 6, Lane{{-1200, 180}, 70, 900, 80},
         Seg2{{-2569, 589}, {1072, 1849}}, {-73, 63});
  // Three parallel runways on reclaimed land north of Lantau; the third
  // runway's platform is joined to the old island at both ends, leaving a
  // channel of water between them.
  const Axis o{{0, 0}, 71};
  s.runway("07C", "25C", 12467, 60, o.at(0, -200), 71, 0.998f);
  s.runway("07L", "25R", 12467, 60, o.at(-300, -1210), 71, 1.0f);
  s.runway("07R", "25L", 12467, 60, o.at(250, 1325), 71, 0.996f);
  s.taxi("", {o.at(-2300, -1396), {-2569, 589}, {1072, 1849}, o.at(1650, -1396)});
  s.links(1, -186, {-2190, -1500, -800, -100, 600, 1300, 1590}, "L");
  s.parallel(1, 190, -2150, 1550, "M", 350);
  s.links(1, 190, {-2150, -1200, -300, 600, 1550}, "M", 0, 10);
  s.parallel(0, 180, -1900, 1900, "A", 350);
  s.links(0, 180, {-1900, -1300, -650, 0, 650, 1300, 1900}, "A");
  s.links(0, 180, {-900, 300, 1000}, "A", 220, 10);
  s.parallel(0, 380, -1800, 1800, "B", 350);
  s.parallel(2, -180, -1650, 2150, "J", 350);
  s.links(2, -180, {-1650, -1000, -350, 300, 950, 1600, 2150}, "J");
  s.links(2, -180, {-700, 500, 1300}, "J", -220, 10);
  s.parallel(2, -380, -1550, 2050, "K", 350);
  s.parallel(2, 180, -1650, 2150, "H", 400);
  s.links(2, 180, {-1650, -500, 700, 2150}, "H");
  // Links across the platform ends joining the third runway's taxiways.
  for (float a : {-2150.0f, 1550.0f}) s.taxi("", {o.at(a, -1396), o.at(a, -1010), o.at(a, -200)});
  // Terminal 1's long concourses, the midfield concourse, the cargo and
  // maintenance aprons, all between the two old runways.
  const Axis t = o.moved(0, 600);  // along the runways, across southwards
  s.terminal_block(t, -700, 700, -170, 150, 130, 4, 5);
  s.terminal_block(t, -1700, -900, -150, 120, 60, 3, 4);
  s.terminal_block(t, 900, 1500, -170, 120, 90, 2, 4);
  s.apron_block(t, 1600, 2100, -170, 200, 10);
  s.hangar_row(t, 1620, 4, 100, 25, 210, 90);
  s.apron_block(t, -2200, -1800, -170, 200, 6);
  s.hangar_row(t, -2180, 3, 110, 25, 210, 80);
  s.helipads_row(t.at(-2150, 330), t.at(-1950, 330), 4);
  Ring island = smooth({o.at(-2650, -1700), o.at(2100, -1700), o.at(2300, -1550), o.at(2450, -1100), o.at(2600, 1450),
                        o.at(2550, 1800), o.at(2200, 1850), o.at(-2150, 1850), o.at(-2350, 1700), o.at(-2500, -250),
                        o.at(-2750, -900), o.at(-2800, -1500)},
                       1);
  s.aerodrome({island});
  Polygon sea_poly{sea({{-6300, -2700},
                        {-4500, -2900},
                        {-3200, -2700},
                        {-2400, -2950},
                        {-1500, -3050},
                        {-600, -2750},
                        {200, -2350},
                        {900, -2250},
                        {1700, -1950},
                        {2600, -2150},
                        {3500, -1950},
                        {4500, -2350},
                        {5300, -2050},
                        {6300, -2250}},
                       {{6300, 2600}, {5200, 3200}, {4300, 4088}, {-6300, 4088}})};
  sea_poly.push_back(island);
  sea_poly.push_back(blob({4200, 600}, 700, 420, 70, 41));   // the bridge's artificial island
  sea_poly.push_back(blob({-800, 3300}, 380, 220, 20, 43));  // Sha Chau
  sea_poly.push_back(blob({-4700, 2500}, 260, 170, 40, 45));
  s.water(sea_poly);
  // The channel between the third runway's platform and the old island.
  s.water({smooth({o.at(-1950, -760), o.at(1350, -760), o.at(1350, -380), o.at(-1950, -380)}, 1)});
  s.terrain.flat = false;
  s.terrain.lowest_dm = 0;
  s.terrain.highest_dm = 6205;
  s.terrain.coast_ramp_m = 300;
  s.terrain.features = {
      ridge({-6300, -3900}, {-1500, -3500}, 560, 900),
      ridge({-2500, -3700}, {2500, -4088}, 480, 800),
      peak({-3500, -3900}, 200, 700),
      ridge({2000, -3300}, {6300, -3900}, 380, 700),
      ridge({5200, 4088}, {6300, 2900}, 420, 900),
      hills(60, 900, 43),
      masked(rugged(180, 1100, 47),
             [](float, float y) { return smoothstep(-2300, -3300, y) + smoothstep(2600, 3600, y); }),
  };
  return s;
}

Site lowi() {
  Site s("LOWI", "Innsbruck", "Innsbruck", 4000, 2600, 579, 17, 5, 0);
  s.game(1.0f, {-3000, 200}, 15, {3000, -400}, 0, 480, 300, 4, std::nullopt, Seg2{{-249, -287}, {655, -143}},
         {-419, 55});
  // On the valley floor south of the Inn, between the Nordkette and the
  // mountains south of the town.
  const Axis o{{0, 0}, 81};
  s.runway("08", "26", 6562, 45, o.at(0, 60), 81, 0.997f);
  s.taxi("", {o.at(-980, 244), {-249, -287}, {655, -143}, o.at(980, 244)});
  s.links(0, 184, {-980, -400, 300, 980}, "");
  const Axis south = o.moved(0, 244);
  s.apron_block(south, -300, 500, 20, 200, 6);
  s.terminal({rect(south, -150, 350, 200, 260)});
  s.apron_block(south, 550, 800, 20, 170, 2);
  s.hangar_row(south, 560, 2, 100, 20, 175, 55);
  s.hangar_row(south, -600, 2, 90, 20, 60, 60);
  s.helipads_row(south.at(-550, 180), south.at(-350, 180), 5);
  s.aerodrome({closed({o.at(-1150, -160), o.at(1150, -160), o.at(1150, 520), o.at(-1150, 520)})});
  // The Inn, winding along the north side of the valley floor.
  s.water({band({{-5600, 520},
                 {-4400, 700},
                 {-3500, 600},
                 {-2200, 470},
                 {-1300, 560},
                 {-400, 560},
                 {600, 760},
                 {1500, 700},
                 {2300, 560},
                 {3400, 820},
                 {4400, 980},
                 {5600, 760}},
                {{5600, 645},
                 {4400, 865},
                 {3400, 705},
                 {2300, 445},
                 {1500, 585},
                 {600, 645},
                 {-400, 445},
                 {-1300, 445},
                 {-2200, 355},
                 {-3500, 485},
                 {-4400, 585},
                 {-5600, 405}})});
  s.terrain.flat = false;
  s.terrain.lowest_dm = 5648;
  s.terrain.highest_dm = 20910;
  s.terrain.water_level_m = 572;
  s.terrain.coast_ramp_m = 80;
  s.terrain.flat_ramp_m = 500;
  // The valley floor is about two kilometres wide; the slopes rise steeply
  // from its edges, cut by side valleys.
  auto north_slope = [](float, float y) { return smoothstep(1100, 2600, y); };
  auto south_slope = [](float x, float y) { return smoothstep(-700, -2000, y + 0.08f * x); };
  s.terrain.features = {
      tilt(270, 2.4f),
      masked(ridge({-5600, 3700}, {5600, 3900}, 1500, 2200), north_slope),
      masked(rugged(420, 1500, 61), north_slope),
      peak({1500, 3640}, 200, 900),
      masked(ridge({-5600, -3500}, {5600, -3900}, 1150, 2000), south_slope),
      masked(rugged(380, 1600, 67), south_slope),
      peak({4200, -3640}, 350, 1400),
  };
  return s;
}

Site pajn() {
  Site s("PAJN", "Juneau", "Juneau", 4000, 2600, 6, 33, 6, 0);
  s.game(1.0f, {-3000, -2000}, 0, {3200, -1800}, 135, 480, 300, 4, Lane{{1000, -900}, 90, 900, 80},
         Seg2{{1344, -232}, {-1120, 418}}, {-211, 215});
  // On the Mendenhall flats: the wetlands and Gastineau Channel to the
  // south, Douglas Island beyond, mountains to the north-east.
  const Axis o{{0, 0}, 104.8f};
  s.runway("08", "26", 8857, 46, o.at(0, 60), 104.8f, 0.998f);
  s.taxi("", {o.at(1350, -118), {1344, -232}, {-1120, 418}, o.at(-1350, -118)});
  s.links(0, -178, {-1350, -800, -250, 300, 850, 1350}, "");
  const Axis north = o.moved(0, -118).turned(180);  // across grows northwards
  s.apron_block(north, -500, 200, 20, 210, 6);
  s.terminal({rect(north, -400, 100, 210, 280)});
  s.apron_block(north, 300, 900, 20, 180, 5);
  s.hangar_row(north, 320, 5, 90, 25, 185, 60);
  s.apron_block(north, -1200, -650, 20, 200, 4);
  s.helipads_row(north.at(-1150, 120), north.at(-700, 120), 6);
  s.hangar_row(north, -1180, 3, 110, 30, 205, 60);
  s.aerodrome({closed({o.at(-1500, -450), o.at(1500, -450), o.at(1500, 250), o.at(-1500, 250)})});
  // The wetlands and Gastineau Channel narrowing towards the town, the
  // Mendenhall River coming down from the glacier's valley.
  s.water({band({{-5600, -100}, {-3600, -250}, {-2550, -450}, {-2600, 800}, {-2900, 2200}, {-2850, 3640}},
                {{-2700, 3640},
                 {-2750, 2200},
                 {-2450, 800},
                 {-2350, -470},
                 {-900, -450},
                 {200, -520},
                 {1600, -600},
                 {2800, -650},
                 {3800, -900},
                 {5600, -1400},
                 {5600, -1850},
                 {3800, -1500},
                 {2400, -1900},
                 {1000, -2200},
                 {-600, -2600},
                 {-2200, -2900},
                 {-3800, -3300},
                 {-5600, -3300}})});
  s.terrain.flat = false;
  s.terrain.lowest_dm = 0;
  s.terrain.highest_dm = 10964;
  s.terrain.coast_ramp_m = 400;
  s.terrain.flat_ramp_m = 500;
  s.terrain.features = {
      masked(ridge({1200, 3640}, {5600, 900}, 1000, 1300), [](float, float y) { return smoothstep(0, 900, y); }),
      peak({3800, 3000}, 250, 900),
      masked(ridge({-5600, -3900}, {5600, -2800}, 850, 1000),
             [](float x, float y) { return smoothstep(-1600, -2600, y + 0.15f * x); }),
      masked(ridge({-5600, 3000}, {-2500, 3640}, 700, 1100), [](float, float y) { return smoothstep(500, 1500, y); }),
      masked(hills(80, 1200, 71), [](float, float y) { return smoothstep(300, 1500, std::abs(y + 1300)); }),
      masked(rugged(300, 1300, 73),
             [](float x, float y) { return smoothstep(400, 1800, y - 0.3f * x) + smoothstep(-2200, -3200, y); }),
  };
  return s;
}

Site egll() {
  Site s("EGLL", "London Heathrow", "London", 3650, 2370, 24, 400, 2, 0);
  s.game(2.0f, {-2650, -1770}, 165, {2550, 1830}, 0, 591, 301, 5, std::nullopt, Seg2{{-1585, -518}, {930, -504}},
         {-782, 832});
  // Two parallel runways with the terminals between them, Terminal 5 at the
  // west end, Terminal 4 and the cargo centre south of the south runway;
  // reservoirs to the south-west.
  s.runway("09L", "27R", 12799, 50, {-60, 700}, 89.7f, 0.999f, 1007, 0);
  s.runway("09R", "27L", 12001, 50, {60, -715}, 89.7f, 0.999f, 0, 1007);
  const Axis sr = s.rw(1);
  s.taxi("A", {sr.at(-1830, -205), {-1585, -518}, {930, -504}, sr.at(1830, -205)});
  s.parallel(1, -300, -1800, 1800, "B", 400);
  s.links(1, -205, {-1830, -1300, -700, -100, 500, 1100, 1830}, "S");
  s.links(1, -205, {-900, 200, 900}, "S", -230, 20);
  s.parallel(0, 205, -1950, 1950, "A", 400);
  s.parallel(0, 300, -1900, 1900, "B", 400);
  s.links(0, 205, {-1950, -1300, -650, 0, 650, 1300, 1950}, "N");
  s.links(0, 205, {-600, 400, 1200}, "N", 230, 20);
  s.parallel(1, 190, -1800, 1500, "", 400);
  s.links(1, 190, {-1600, -600, 400, 1400}, "");
  const Axis centre{{0, 0}, 90};  // along eastwards, across southwards
  // Terminals 2 and 3 back to back in the central area, Terminal 5 and its
  // satellite at the west end.
  s.terminal_block(centre, -700, 650, -390, -70, 70, 5, 4);
  s.terminal_block(centre.turned(180), -650, 700, -390, -70, 70, 5, 4);
  s.terminal_block(centre, -2050, -1400, -390, -60, 60, 3, 5);
  s.terminal_block(centre.turned(180), 1400, 2050, -390, -60, 60, 3, 5);
  s.terminal_block(sr.turned(180), -1600, -900, -620, -250, 80, 2, 4);
  s.apron_block(sr, -700, 300, 250, 560, 10);
  s.hangar_row(sr, -680, 7, 110, 30, 570, 90);
  s.apron_block(centre, 1000, 1300, -380, 380, 6);
  s.hangar_row(centre, 2200, 3, 160, 40, -250, 220);
  s.apron_block(centre, 2150, 2450, 250, 380, 3);
  s.helipad(centre.at(1200, 430));
  s.helipad(centre.at(1260, 430));
  s.aerodrome({closed({{-2350, 1150},
                       {2350, 1150},
                       {2450, 300},
                       {2350, -1250},
                       {1600, -1450},
                       {-900, -1450},
                       {-2350, -1200},
                       {-2550, -300}})});
  auto reservoir = [&](Point c, float w, float h, float hdg) {
    return Polygon{rect(Axis{c, hdg}, -w / 2, w / 2, -h / 2, h / 2)};
  };
  s.water(reservoir({-3900, -2500}, 1530, 980, 100));       // King George VI
  s.water(reservoir({-3550, -1580}, 980, 700, 95));         // Staines north
  s.water(reservoir({-3550, -900}, 980, 540, 95));          // Staines south
  s.water({blob({-4600, 350}, 1150, 870, 10, 81, 0.08f)});  // Queen Mother
  Polygon wraysbury{blob({-4600, -1300}, 570, 360, 40, 83)};
  wraysbury.push_back(blob({-4650, -1300}, 130, 65, 40, 85));
  s.water(wraysbury);
  s.water({blob({-4850, -2150}, 260, 180, 70, 87)});
  return s;
}

Site klax() {
  Site s("KLAX", "Los Angeles", "Los Angeles", 4250, 2760, 33, 358, 26, 1);
  s.game(4.0f, {-2850, 2240}, 0, {2750, -2160}, 0, 867, 382, 6, Lane{{-2750, -1960}, 160, 900, 80},
         Seg2{{2203, -267}, {-1729, -748}}, {-223, -510});
  // Two pairs of parallel runways either side of the terminal horseshoe,
  // the centre taxiway between the southern pair; the beach to the west.
  const Axis o{{0, 0}, 83};  // along eastwards, across southwards
  s.runway("6L", "24R", 8926, 46, o.at(400, -880), 83, 0.998f);
  s.runway("6R", "24L", 10859, 46, o.at(100, -660), 83, 0.996f);
  s.runway("7L", "25R", 12894, 46, o.at(0, 722), 83, 0.999f);
  s.runway("7R", "25L", 11095, 61, o.at(250, 966), 83, 0.998f);
  s.taxi("C", {o.at(1990, 532), {2203, -267}, {-1729, -748}, o.at(-1990, 532)});
  s.links(2, -190, {-1965, -1300, -600, 100, 800, 1500, 1965}, "C");
  s.links(2, -190, {-900, 300, 1200}, "C", -230, 10);
  s.parallel(3, 190, -1690, 2190, "F", 350);
  s.links(3, 190, {-1690, -900, -100, 700, 1500, 2190}, "F");
  s.taxi("", {s.rw(3).at(-1690, 0), s.rw(2).at(-1690, 0)});
  s.taxi("", {s.rw(3).at(1900, 0), s.rw(2).at(1900, 0)});
  s.parallel(1, 190, -1550, 1750, "B", 350);
  s.parallel(1, 290, -1500, 1700, "A", 350);
  s.links(1, 190, {-1550, -800, 0, 800, 1500, 1750}, "A");
  s.links(1, 190, {-400, 500, 1300}, "B", 200, 10);
  s.taxi("", {s.rw(0).at(-1360, 0), s.rw(1).at(-1060, 0)});
  s.taxi("", {s.rw(0).at(1360, 0), s.rw(1).at(1660, 0)});
  // The horseshoe of terminals 1 to 8 around the central car parks and the
  // tower, the international terminal closing its west end.
  s.terminal_block(o.moved(0, -340), -1000, -80, 0, 220, 60, 4, 4);
  s.terminal_block(o.moved(0, -340), 80, 1000, 0, 220, 60, 4, 4);
  s.terminal_block(o.moved(0, 400).turned(180), -1000, -80, 0, 280, 60, 4, 4);
  s.terminal_block(o.moved(0, 400).turned(180), 80, 1000, 0, 280, 60, 4, 4);
  s.terminal_block(o.moved(-1350, 30).turned(90), -330, 330, -300, -60, 80, 3, 5);
  s.apron_block(o, 1150, 1900, -330, 380, 14);
  s.hangar_row(o, 1170, 6, 100, 25, 385, 75);
  s.apron_block(o, -1900, -1500, -330, 300, 5);
  s.apron_block(o, 1300, 2000, -1300, -1070, 0);
  s.helipads_row(o.at(1330, -1180), o.at(1970, -1180), 13);
  s.helipads_row(o.at(1330, -1260), o.at(1970, -1260), 13);
  s.hangar_row(o, 2050, 2, 100, 30, -1300, 120);
  s.tower(o.at(0, 30));
  s.aerodrome({s.hull_aerodrome(180)});
  s.water(
      {sea({{-4500, 3864}, {-4100, 2500}, {-3750, 1400}, {-3100, -300}, {-2500, -1500}, {-2330, -2600}, {-2150, -3864}},
           {{-5950, -3864}, {-5950, 3864}})});
  Polygon marina{blob({-3000, 3300}, 500, 250, 40, 91)};
  s.water(marina);
  s.terrain.flat = false;
  s.terrain.lowest_dm = 0;
  s.terrain.highest_dm = 609;
  s.terrain.coast_ramp_m = 500;
  s.terrain.flat_ramp_m = 600;
  s.terrain.features = {
      masked(hills(12, 1500, 93), [](float, float y) { return smoothstep(1300, 1900, y); }),
      ridge({-3000, 1800}, {2500, 2300}, 20, 500),
      ridge({-2300, -1300}, {-1000, -3864}, 26, 700),
      peak({1800, -3000}, 18, 900),
      hills(8, 1200, 95),
  };
  return s;
}

}  // namespace author
