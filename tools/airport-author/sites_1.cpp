// Ajaccio, Boston Logan, Chicago Midway, Edwards AFB, Gibraltar.
#include "sites.h"

namespace author {

using tower::airport::Lane;
using tower::airport::Seg2;

namespace {
// A weight for masked: 0 up to r0 from c, rising smoothly to 1 at r1, so that a feature fades out
// around c.
float far_from(Point c, float r0, float r1, float x, float y) { return smoothstep(r0, r1, length(Point{x, y} - c)); }
}  // namespace

Site lfkj() {
  // The closing 16 and 1 agree with what is drawn below, two rows of eight pads and one tower.
  // check compares the drawn counts with the site's targets, so change both together.
  Site s("LFKJ", "Ajaccio", "Ajaccio", 4000, 2600, 5, 52, 16, 1);
  // The two points of Seg2 must reappear as neighbours, in this order, in a taxiway line, or check
  // reports the bush strip as missing.
  s.game(1.0f, {-3400, -1600}, 75, {3400, -1600}, 75, 480, 300, 4, Lane{{-1200, -800}, 340, 900, 80},
         Seg2{{-258, 167}, {-560, -482}}, {-325, -375});
  // The runway lies on the flat land at the head of the gulf, its southern
  // end near the beach; the bush strip is a stretch of the western parallel.
  s.runway("02", "20", 7897, 45, {0, 0}, 25, 0.995f);
  const Axis r = s.rw(0);
  // Turning by 180 flips both coordinates: r.at(500, -304) is w.at(-500, 304). The blocks that
  // start at 330 across therefore begin 26 beyond the western parallel.
  const Axis w = r.turned(180);  // across grows westwards
  // The two literal points are the strip's ends. They sit on the same line, 304 left of the runway
  // and about 42 and -673 along it, so the taxiway stays straight, and the link at 42 below meets
  // the first of them.
  s.taxi("", {r.at(1150, -304), r.at(500, -304), {-258, 167}, {-560, -482}, r.at(-1150, -304)});
  s.links(0, -304, {1180, 640, 42, -360, -1180}, "", 0);
  s.terminal_block(w, -420, 240, 330, 560, 75, 2, 3);
  s.apron_block(w, -900, -560, 330, 500, 5);
  s.hangar_row(w, -890, 4, 62, 18, 515, 55);
  // The helicopter base (fire-fighting and rescue) south of the terminal.
  s.apron_block(w, 480, 900, 330, 560, 0);
  s.helipads_row(w.at(520, 400), w.at(860, 400), 8);
  s.helipads_row(w.at(520, 500), w.at(860, 500), 8);
  s.hangar_row(w, 500, 3, 100, 25, 575, 50);
  s.tower(w.at(-120, 690));
  s.aerodrome(s.hull_aerodrome(120));
  // The first list is the shore and the second closes the ring at the far corners, 1.4 times the
  // 4000 and 2600 given above. The lane around {-1200, -800} must remain on the water side of this
  // shore, because check tests its corners and sides.
  s.water({sea({{-5600, 500},
                {-4300, 250},
                {-3300, 450},
                {-2500, 150},
                {-1700, 200},
                {-1150, -100},
                {-1000, -500},
                {-950, -1000},
                {-820, -1450},
                {-450, -1750},
                {200, -2050},
                {900, -2450},
                {1350, -3000},
                {1700, -3640}},
               {{-5600, -3640}})});
  s.terrain.flat = false;
  // These two must be exactly the lowest and highest rendered heights, in tenths of a metre, or
  // check reports the terrain.
  s.terrain.lowest_dm = 0;
  s.terrain.highest_dm = 7207;
  s.terrain.features = {
      ridge({1400, 3640}, {5600, 900}, 620, 1300),
      peak({4300, 2700}, 260, 900),
      masked(rugged(160, 1300, 13),
             [](float x, float y) {
               // Keeps the rugged part away within 2500 of the runway's centre at {0, 0}. Half the
               // 7897 ft runway is about 1200 m, so it lies inside this circle and also inside the
               // 1500 used for the hills below.
               return far_from({0, 0}, 2500, 5000, x, y);
             }),
      ridge({2600, -3640}, {5600, -1700}, 430, 1000),
      ridge({-5600, 3100}, {-2400, 3640}, 320, 900),
      ridge({-3600, 1600}, {-1800, 3300}, 160, 600),
      masked(hills(90, 1600, 11),
             [](float x, float y) {
               return far_from({0, 0}, 1500, 4500, x, y);
             }),
  };
  return s;
}

Site kbos() {
  Site s("KBOS", "Boston Logan", "Boston", 3950, 2560, 5, 140, 4, 1);
  s.game(3.0f, {2850, 1440}, 45, {-2750, 1440}, 135, 806, 356, 6, Lane{{1350, 340}, 120, 900, 80},
         Seg2{{197, 1509}, {-624, -772}}, {-442, 470});
  // Order matters: rw, parallel and links name a runway by its place in this list, counted from 0,
  // so 5 below means 15R/33L. A runway added in between shifts those numbers.
  s.runway("04L", "22R", 7864, 46, {-655, 236}, 24, 1.0f, 0, 0);
  s.runway("04R", "22L", 10006, 46, {61, 246}, 24, 0.99f, 0, 0);
  s.runway("09", "27", 7001, 46, {-500, -700}, 70);
  s.runway("14", "32", 5000, 30, {500, 1300}, 112);
  s.runway("15L", "33R", 2557, 30, {-300, 1150}, 128);
  s.runway("15R", "33L", 10083, 46, {200, -100}, 128, 1.0f, 0, 0);
  // The bush strip is the long diagonal taxiway between the two parallels.
  s.taxi("N", {{320, 1850}, {197, 1509}, {-624, -772}, {-720, -1080}});
  s.parallel(0, -190, -1150, 1150, "A");
  s.links(0, -190, {-1180, -600, 0, 600, 1180}, "A");
  s.parallel(1, 190, -1450, 1450, "B");
  s.links(1, 190, {-1480, -800, -200, 400, 1000, 1480}, "B");
  s.parallel(5, -200, -1500, 1400, "C");
  s.links(5, -200, {-1500, -900, -300, 300, 900, 1500}, "C");
  s.parallel(2, -180, -1050, 1000, "D");
  s.links(2, -180, {-1060, -400, 300, 1060}, "D");
  s.parallel(3, 160, -700, 700, "E");
  s.links(3, 160, {-740, 0, 740}, "E");
  s.links(4, -150, {-380, 380}, "K");
  // Terminals A to E stand around the central car parks west of 04L.
  const Axis t{{-1480, 500}, 180};  // along grows southwards, across westwards
  // Along -900 to -480 on t means y from 1400 down to 980, and across -430 to -150 means x from
  // -1050 to -1330, so the blocks follow each other from north to south.
  s.terminal_block(t, -900, -480, -430, -150, 120, 2, 3);
  s.terminal_block(t, -420, -20, -430, -150, 120, 2, 3);
  s.terminal_block(t, 30, 430, -430, -150, 120, 2, 3);
  s.terminal_block(t, 480, 780, -430, -150, 120, 1, 3);
  // The four lines meet in one spot on taxiway A, which is drawn at the same offset of -190 from
  // 04L/22R.
  for (float y : {1350.0f, 850.0f, 350.0f, -100.0f}) s.taxi("", {{-1060, y}, s.rw(0).at(-400, -190)});
  s.apron_block(Axis{{-400, -1350}, 70}, -500, 500, 60, 260, 6);
  s.hangar_row(Axis{{-400, -1350}, 70}, -480, 6, 120, 40, 270, 70);
  s.helipads_row({-1150, -250}, {-1150, -430}, 4);
  s.tower({-1250, 420});
  s.aerodrome({smooth({{-1700, 1500},
                       {-1000, 1950},
                       {-100, 1950},
                       {700, 1900},
                       {1350, 1150},
                       {900, 850},
                       {480, 700},
                       {520, 250},
                       {800, -300},
                       {1500, -880},
                       {1560, -1220},
                       {1200, -1380},
                       {300, -1720},
                       {-500, -1680},
                       {-1700, -1330},
                       {-1950, -900},
                       {-2150, 0},
                       {-2050, 900}},
                      2)});
  // The first ring is the open water; the blobs pushed after it are further rings, which even-odd
  // filling turns into islands, so they must lie inside the outline. Added as polygons of their
  // own they would cover the same water twice, and check would report an overlap.
  Polygon harbour{
      sea({{-5530, -1000}, {-3200, -1050}, {-2450, -950}, {-2100, -1400}, {-1400, -1700}, {-500, -1950}, {300, -1950},
           {1250, -1600},  {1800, -1150},  {1700, -600},  {1080, -250},   {760, 150},     {790, 650},    {1100, 880},
           {1650, 1150},   {1500, 1750},   {1050, 2150},  {1350, 2650},   {2300, 3000},   {3000, 3584}},
          {{5530, 3584}, {5530, -3584}, {-5530, -3584}})};
  harbour.push_back(blob({-1900, -2750}, 520, 240, 20, 3));
  harbour.push_back(blob({1700, -3000}, 1300, 230, 60, 5));
  harbour.push_back(blob({3400, 1850}, 650, 380, 160, 7));
  harbour.push_back(blob({-3700, -2700}, 600, 330, 100, 9));
  s.water(harbour);
  return s;
}

Site kmdw() {
  Site s("KMDW", "Chicago Midway", "Chicago", 3000, 1950, 186, 140, 2, 1);
  s.game(2.0f, {2600, 1050}, 90, {-2600, -950}, 90, 486, 248, 5, std::nullopt, Seg2{{-461, 689}, {696, -405}},
         {-216, 324});
  // A square mile between city streets: two pairs of diagonal runways.
  s.runway("04L", "22R", 5507, 46, {-163, 83}, 43.4f);
  s.runway("04R", "22L", 6445, 46, {60, -60}, 43.4f, 0.99f);
  s.runway("13L", "31R", 6522, 46, {0, 0}, 133.4f, 0.995f);
  s.runway("13R", "31L", 3859, 18, {-245, -113}, 133.4f);
  // The strip's ends lie at the same offset of -184 as the two computed points, about -808 and 784
  // along 13L/31R, so all four form one straight line.
  s.taxi("", {s.rw(2).at(-960, -184), {-461, 689}, {696, -405}, s.rw(2).at(950, -184)});
  s.links(2, -184, {-960, -400, 0, 420, 950}, "");
  s.parallel(1, 150, -900, 900, "B");
  s.links(1, 150, {-930, -300, 300, 930}, "B");
  s.parallel(0, -140, -780, 780, "P");
  s.links(0, -140, {-800, -250, 250, 800}, "P");
  s.links(3, 130, {-560, 0, 560}, "M");
  const Axis north{{0, 0}, 0};  // along y, across x
  s.taxi("A", {{500, -520}, {500, 0}, {500, 520}});
  s.taxi("Y", {{-820, -820}, {0, -820}, {760, -820}});
  s.taxi("Z", {{-820, 800}, {0, 800}, {700, 800}});
  s.terminal_block(north, -250, 420, 520, 690, 110, 2, 4);
  s.hangar_row(north, -800, 3, 60, 15, -810, 70);
  s.hangar_row(north, 480, 3, 60, 15, -810, 70);
  s.apron_block(north, -800, -560, -720, -560, 3);
  s.helipad({600, 385});
  s.helipad({650, 385});
  s.tower({760, -300});
  s.aerodrome({closed({{-830, -840}, {830, -840}, {830, 830}, {-830, 830}})});
  // Park lagoons among the city blocks.
  s.water({blob({2500, -1900}, 520, 150, 80, 17, 0.1f)});
  s.water({blob({3300, -2300}, 260, 120, 10, 19, 0.1f)});
  s.water({blob({-3400, 2100}, 240, 110, 100, 15, 0.1f)});
  // The terrain keeps its defaults here. main stores this site's picture under a name shared with
  // LFPM, so terrain of its own would need a change there too.
  return s;
}

Site kedw() {
  Site s("KEDW", "Edwards AFB", "Edwards", 8620, 5600, 699, 102, 4, 0);
  s.game(6.0f, {6380, -1000}, 45, {-6820, -200}, 60, 1758, 776, 6, std::nullopt, Seg2{{-188, -4982}, {-1375, -5253}},
         {-387, 876});
  s.runway("05L", "23R", 12000, 61, {595, 2058}, 58);
  s.runway("05R", "23L", 16798, 91, {-200, 500}, 58, 0.99f);
  s.runway("07", "25", 8000, 15, {-4800, 1800}, 80);
  s.runway("15", "33", 28948, 91, {2700, 300}, 160);
  s.runway("18L", "36R", 23030, 91, {4300, 500}, 190);
  s.runway("05", "23", 22144, 91, {4200, 1400}, 58);
  s.runway("12L", "30R", 9217, 91, {1800, 3500}, 135);
  s.runway("06R", "24L", 7321, 91, {-822, -4942}, 77);
  s.runway("06L", "24R", 6000, 46, {-349, -4320}, 77);
  // South Base: the bush strip is the parallel taxiway of 06R/24L.
  s.taxi("", {s.rw(7).at(1115, 180), {-188, -4982}, {-1375, -5253}, s.rw(7).at(-1115, 180)});
  s.links(7, 180, {-1115, -300, 400, 1115}, "");
  s.links(8, -160, {-900, 0, 900}, "");
  // Main Base along the south-east side of the concrete runway.
  s.parallel(1, 200, -2560, 2560, "A", 400);
  s.links(1, 200, {-2560, -1500, -500, 500, 1500, 2560}, "A");
  s.parallel(0, -200, -1800, 1800, "B", 400);
  s.links(0, -200, {-1830, -600, 600, 1830}, "B");
  s.apron_block(s.rw(1), -2300, -700, 230, 520, 9);
  s.hangar_row(s.rw(1), -2250, 9, 120, 50, 540, 90);
  s.apron_block(s.rw(1), -300, 700, 230, 480, 5);
  s.hangar_row(s.rw(1), -250, 5, 140, 60, 500, 100);
  const Axis south = s.rw(7);
  s.apron_block(south, -900, 300, -560, -330, 6);
  s.hangar_row(south, -880, 6, 140, 50, -660, 90);
  s.apron_block(s.rw(6), -1000, 200, 180, 420, 4);
  s.hangar_row(s.rw(6), -950, 4, 180, 60, 440, 100);
  s.helipads_row(s.rw(1).at(800, 300), s.rw(1).at(1100, 300), 4);
  // Lakebed runways are marked on the clay; their links are tracks.
  s.link_to(3, 0, s.rw(1).at(2560, 0), "");
  s.link_to(4, -2500, s.rw(5).at(-1000, 0), "");
  s.link_to(6, -1200, s.rw(0).at(1830, 0), "");
  s.link_to(2, 1200, s.rw(1).at(-2560, 0), "");
  // The base and Rogers Dry Lake as one outline, South Base and Rosamond
  // Dry Lake apart.
  s.aerodrome({smooth({{-2900, -800},
                       {-2600, -1750},
                       {-400, -1750},
                       {900, -800},
                       {1500, -2800},
                       {3000, -4350},
                       {4400, -4150},
                       {5200, -2400},
                       {5600, 200},
                       {6900, 2200},
                       {7500, 3600},
                       {5000, 4850},
                       {3000, 5650},
                       {1000, 5550},
                       {500, 3500},
                       {0, 2900},
                       {-1200, 1650},
                       {-2500, 200}},
                      2)});
  s.aerodrome({hull_around({s.rw(7).at(-1115, 0), s.rw(7).at(1115, 0), s.rw(8).at(-914, 0), s.rw(8).at(914, 0),
                            s.rw(7).at(-900, -600), s.rw(7).at(300, -700)},
                           260)});
  // Centred on runway 07/25, as is the -4.0 basin in the terrain below, so move the three
  // together. It must stay clear of the other outlines, since check reports overlaps within a
  // layer.
  s.aerodrome({blob({-4800, 1800}, 2500, 1500, 80, 27, 0.12f)});
  s.water({blob({-3300, -2600}, 760, 470, 30, 21)});
  s.water({blob({-2400, -3250}, 470, 320, 70, 23)});
  s.water({blob({-4100, -3450}, 380, 270, 10, 25)});
  s.terrain.flat = false;
  // This is 692.6 m, a little under the water level of 693.5 m; the peaks with negative heights
  // below press the lakebeds down.
  s.terrain.lowest_dm = 6926;
  s.terrain.highest_dm = 8539;
  s.terrain.water_level_m = 693.5f;
  s.terrain.coast_ramp_m = 150;
  s.terrain.flat_ramp_m = 200;
  s.terrain.features = {
      peak({3500, 700}, -6.5f, 4200),
      peak({-4800, 1800}, -4.0f, 2200),
      tilt(240, 2.2f),
      ridge({6000, 7840}, {12068, 4200}, 120, 1700),
      ridge({-12068, -5200}, {-7000, -7840}, 110, 1800),
      peak({9600, -5600}, 140, 1800),
      peak({-9800, 5200}, 90, 1500),
      hills(22, 3200, 7),
  };
  return s;
}

Site lxgb() {
  Site s("LXGB", "Gibraltar", "Gibraltar", 3540, 2300, 3, 16, 0, 1);
  // Without a Seg2 the document gets a null taxi_opt and check skips the strip search.
  s.game(1.0f, {-3140, -1300}, 90, {3060, 700}, 90, 425, 266, 4, Lane{{1660, 1100}, 90, 900, 80}, std::nullopt,
         {10, 1667});
  // The runway crosses the isthmus from the bay to the Mediterranean, both
  // ends on reclaimed land; the Rock rises south of the town.
  s.runway("09", "27", 6000, 46, {0, 1500}, 91);
  const Axis n = s.rw(0).turned(180);  // along grows westwards, across northwards
  s.taxi("", {s.rw(0).at(-880, -110), s.rw(0).at(-300, -110), s.rw(0).at(300, -110)});
  s.links(0, -110, {-880, -300}, "");
  s.taxi("", {s.rw(0).at(300, -110), s.rw(0).at(300, 0)});
  s.apron({rect(n, 20, 620, 110, 250)});
  s.terminal({rect(n, 180, 560, 250, 320)});
  s.taxi("", {n.at(30, 135), n.at(610, 135)});
  // The stubs run from the line at 135 to 235, stopping 15 short of the terminal that begins at
  // 250. Their places from 120 to 520 keep them within the apron's 20 to 620.
  for (float a : {120.0f, 220.0f, 320.0f, 420.0f, 520.0f}) s.taxi("", {n.at(a, 135), n.at(a, 235)});
  s.hangar_row(n, 640, 2, 70, 20, 110, 60);
  s.apron({rect(n, 640, 840, 180, 250)});
  s.tower(n.at(-150, 220));
  s.aerodrome(
      {closed({s.rw(0).at(-1000, -340), s.rw(0).at(1000, -340), s.rw(0).at(1000, 120), s.rw(0).at(-1000, 120)})});
  s.water({sea({{-1900, 3220},
                {-1350, 2400},
                {-1100, 1900},
                {-1060, 1550},
                {-1000, 1250},
                {-760, 500},
                {-560, -500},
                {-380, -1800},
                {-150, -3220}},
               {{-4956, -3220}, {-4956, 3220}})});
  // The lane, from x 1210 to 2110 around y 1100, needs this shore to stay west of it; between
  // {1080, 600} and {1020, 1280} the shore lies near x 1036.
  s.water({sea(
      {{650, -3220}, {900, -1600}, {1000, -300}, {1080, 600}, {1020, 1280}, {1060, 1720}, {1350, 2250}, {1700, 3220}},
      {{4956, 3220}, {4956, -3220}})});
  s.terrain.flat = false;
  s.terrain.lowest_dm = 0;
  s.terrain.highest_dm = 3961;
  s.terrain.coast_ramp_m = 120;
  s.terrain.flat_ramp_m = 250;
  // The masks keep roughness off the runway at y 1500: the rugged part has faded out by y 1200 and
  // the hills begin only at y 2000. The rugged part also ends 900 either side of x 250.
  s.terrain.features = {
      ridge({260, 650}, {420, -3300}, 380, 360),
      ridge({420, 300}, {560, -2600}, 120, 220),
      ridge({-150, 300}, {-50, -2800}, 90, 420),
      masked(rugged(45, 500, 3),
             [](float x, float y) { return smoothstep(900, 300, std::abs(x - 250)) * smoothstep(1200, 500, y); }),
      masked(hills(18, 900, 5), [](float, float y) { return smoothstep(2000, 2600, y); }),
  };
  return s;
}

}  // namespace author
