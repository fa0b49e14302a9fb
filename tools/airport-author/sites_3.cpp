// Melun-Villaroche, New York JFK, Nice, Palermo, Princess Juliana.
#include "sites.h"

namespace author {

using tower::airport::Lane;
using tower::airport::Seg2;

// Builds the site step by step on one Site value. Runways come before anything that names them,
// because links, parallel and rw take a runway's number in the order added, counting from 0.
// Terrain is left at its defaults.
Site lfpm() {
  // The last two figures match what is placed below: one helipad and two towers. The other sites
  // here agree, so change them together with the calls, as at LFMN, where 17 is the 9 and 8
  // helipads of two rows.
  Site s("LFPM", "Melun-Villaroche", "Melun", 3000, 1950, 91, 38, 1, 2);
  s.game(1.6f, {-2600, -1150}, 90, {2600, 1050}, 90, 360, 225, 4, std::nullopt, Seg2{{-882, -626}, {-740, -5}},
         {-524, -874});
  // Farmland all round: the short runway running north, listed first as the
  // published table has it, and the main one east to west with the engine
  // makers' hangars along its north side.
  const Axis o{{0, 0}, 12.9f};
  // Being added first makes this runway 0 and the longer one runway 1. Swapping the two calls
  // would move every taxiway, link and apron that refers to them by number.
  s.runway("01", "19", 4265, 30, o.at(0, -570), 12.9f, 1.0f);
  s.runway("10", "28", 6480, 45, {200, -800}, 100, 0.997f);
  // The two middle points repeat the segment passed to game above, so move both together. The
  // outer points lie on across -720, which is the runway's -570 plus the -150 used by the links
  // below.
  s.taxi("", {o.at(-980, -720), {-882, -626}, {-740, -5}, o.at(640, -720)});
  s.links(0, -150, {-650, 0, 640}, "");
  s.taxi("", {o.at(-980, -720), s.rw(1).at(-700, 0)});
  s.parallel(1, -180, -980, 980, "", 350);
  s.links(1, -180, {-980, -300, 350, 980}, "");
  // Turning by 180 also reverses the along direction, so -900 to -100 on this axis lies east of
  // the runway's centre. Across 180 is the line of the parallel taxiway, where both aprons begin.
  const Axis n = s.rw(1).turned(180);  // across grows northwards
  s.apron_block(n, -900, -100, 180, 420, 6);
  s.hangar_row(n, -880, 6, 100, 30, 430, 110);
  s.apron_block(n, 150, 600, 180, 380, 4);
  s.hangar_row(n, 170, 3, 120, 30, 390, 90);
  s.helipad(n.at(650, 260));
  s.tower(n.at(-60, 330));
  s.tower(n.at(700, 420));
  // Only a margin is passed, so the boundary has to come from what the site already holds. Keep
  // this after the runways, aprons and buildings.
  s.aerodrome({s.hull_aerodrome(150)});
  s.water({blob({1900, 1500}, 185, 105, 30, 31)});
  s.water({blob({-2300, -1700}, 130, 85, 80, 33)});
  return s;
}

// Uses two perpendicular axes through the origin, b along the 13/31 runways and a along the 04/22
// pair, so that most things off the runways can be placed square to one or the other.
Site kjfk() {
  Site s("KJFK", "New York JFK", "New York", 4300, 2800, 4, 165, 3, 1);
  s.game(3.0f, {-2700, -1400}, 105, {-2900, 2000}, 165, 877, 387, 6, Lane{{-1300, -700}, 120, 900, 80},
         Seg2{{-578, 1981}, {1372, 824}}, {-1854, 81});
  // Four runways round the central terminal area on the edge of Jamaica Bay.
  const Axis b{{0, 0}, 121}, a{{0, 0}, 31};
  // Length is in feet but width and positions are in metres. 12079 feet is about 3682 metres, half
  // of it 1841, which is why this runway's outermost links sit at -1840 and 1840. The other three
  // follow the same pattern.
  s.runway("04L", "22R", 12079, 61, {-1062, 989}, 31, 0.998f);
  s.runway("04R", "22L", 8400, 61, {1337, 479}, 31);
  s.runway("13L", "31R", 10000, 61, {248, 26}, 121, 0.999f);
  s.runway("13R", "31L", 14511, 61, {-454, -368}, 121, 0.998f);
  s.taxi("B", {b.at(-1700, -1406), {-578, 1981}, {1372, 824}, b.at(1100, -1406)});
  // The sign of the offset picks the side of the runway. Each of the four is chosen so that the
  // taxiway falls on the side facing the terminals.
  s.parallel(0, 190, -1800, 1800, "A", 350);
  s.links(0, 190, {-1840, -1200, -500, 300, 1000, 1840}, "K");
  s.parallel(1, -190, -1250, 1250, "P", 350);
  s.links(1, -190, {-1280, -500, 400, 1280}, "P");
  s.parallel(2, -190, -1500, 1500, "Q", 350);
  s.links(2, -190, {-1520, -800, 0, 800, 1520}, "Q");
  s.parallel(3, -190, -2150, 2150, "C", 400);
  s.links(3, -190, {-2200, -1400, -600, 300, 1200, 2200}, "D");
  // The terminals stand in a ring round the central car parks.
  const Point cta{206, 926};
  const Axis ring{cta, 121};
  // Each of the four blocks is moved out from the centre and turned so that across grows back
  // inwards. This one starts at -620 and reaches -370, the opposite one mirrors it, and the space
  // between is left for the car parks.
  s.terminal_block(ring.moved(0, -620), -650, 650, 0, 250, 60, 4, 4);
  s.terminal_block(ring.moved(0, 620).turned(180), -650, 650, 0, 250, 60, 4, 4);
  s.terminal_block(ring.moved(-820, 0).turned(-90), -330, 330, 0, 200, 60, 2, 4);
  s.terminal_block(ring.moved(820, 0).turned(90), -330, 330, 0, 200, 60, 2, 4);
  s.apron_block(a, 1900, 2500, -700, -350, 8);
  s.hangar_row(a, 1920, 5, 110, 30, -810, 100);
  s.apron_block(b, -2600, -2000, -600, -300, 5);
  s.hangar_row(b, -2580, 4, 120, 30, -700, 90);
  s.helipads_row(ring.at(-900, 350), ring.at(-900, 450), 3);
  s.tower(cta);
  s.aerodrome({s.hull_aerodrome(180)});
  // Jamaica Bay, with Bergen and Thurston basins reaching in beside the
  // runways and marsh islands out in the bay.
  Polygon bay{sea({{-6020, 900},
                   b.at(-4500, 2100),
                   b.at(-3000, 2000),
                   b.at(-1500, 1900),
                   b.at(-1300, 1700),
                   b.at(-1295, 1300),
                   b.at(-1270, 1190),
                   b.at(-1150, 1165),
                   b.at(-150, 1120),
                   b.at(200, 1300),
                   b.at(1500, 1350),
                   b.at(2600, 1500),
                   {2300, -3920}},
                  {{-6020, -3920}})};
  // Rings added after the first are islands in the water, so they must be pushed before the
  // polygon is handed to water.
  bay.push_back(blob(b.at(-2500, 2400), 700, 280, 120, 51));
  bay.push_back(blob(b.at(-800, 2600), 500, 250, 100, 53));
  bay.push_back(blob(b.at(-3600, 2750), 420, 220, 80, 55));
  s.water(bay);
  s.water({band({{3600, -3920}, {4400, -3300}, {6020, -3000}}, {{6020, -3920}})});
  return s;
}

// The runways' across positions, -170 and 130, set the rest of the layout: adding the link offset
// of -172 to the first gives the -342 used by the taxiway and the landward axis.
Site lfmn() {
  Site s("LFMN", "Nice C\u00f4te d'Azur", "Nice", 3350, 2180, 3, 136, 17, 1);
  s.game(2.0f, {-2950, -1180}, 90, {2850, 1220}, 90, 543, 276, 5, Lane{{450, -580}, 40, 900, 80},
         Seg2{{65, 548}, {-994, -510}}, {-329, -725});
  // On reclaimed land along the shore, the Var's mouth at the west end,
  // the terminals on the landward side and the hills of Nice behind.
  const Axis o{{0, 0}, 45};
  s.runway("04L", "22R", 8622, 45, o.at(150, -170), 45, 0.998f);
  s.runway("04R", "22L", 9721, 45, o.at(-50, 130), 45, 0.997f);
  s.taxi("", {o.at(1450, -342), {65, 548}, {-994, -510}, o.at(-1200, -342)});
  s.links(0, -172, {-1160, -500, 150, 800, 1460}, "");
  s.links(0, -172, {-300, 500}, "", -220);
  s.links(1, -150, {-1530, -800, 0, 800, 1430}, "");
  s.parallel(1, 150, -1500, 1400, "", 350);
  const Axis land = o.moved(0, -342).turned(180);  // across grows inland
  s.terminal_block(land, -1300, -700, 30, 300, 80, 3, 4);
  s.terminal_block(land, 300, 1000, 30, 320, 90, 3, 4);
  s.apron_block(land, -600, 200, 30, 250, 8);
  s.hangar_row(land, -560, 5, 110, 30, 260, 80);
  // The last argument is 0, unlike the stand aprons above, and the rectangle carries the two
  // helipad rows instead. They run from -1760 to -1440, 40 metres inside each end.
  s.apron_block(land, -1800, -1400, 30, 230, 0);
  s.helipads_row(land.at(-1760, 110), land.at(-1440, 110), 9);
  s.helipads_row(land.at(-1760, 190), land.at(-1440, 190), 8);
  s.tower(land.at(-150, 330));
  s.aerodrome({closed({o.at(-1850, 420), o.at(1700, 420), o.at(1850, -100), o.at(1600, -720), o.at(-1900, -720)})});
  // The sea, the Var's wide gravel bed reaching up to the north edge, and
  // the airport's platform standing out from the shore.
  s.water({sea({{-4690, -300},   {-3600, -500},  {-2750, -1250},   {-2500, -500},   {-2250, 500},
                {-2000, 1800},   {-2100, 3052},  {-1700, 3052},    {-1600, 1800},   {-1850, 500},
                {-2050, -600},   {-2150, -1350}, o.at(-2000, 470), o.at(-600, 450), o.at(800, 460),
                o.at(1800, 460), {1900, 1700},   {2600, 2100},     {3400, 2500},    {4690, 2900}},
               {{4690, -3052}, {-4690, -3052}})});
  s.terrain.flat = false;
  s.terrain.lowest_dm = 0;
  s.terrain.highest_dm = 1582;
  s.terrain.coast_ramp_m = 350;
  // The mask slants with the shore: at x = 0 the hills fade in between y = 900 and 2000, at x =
  // 1000 between 1220 and 2320. This keeps them off the airport and the sea.
  s.terrain.features = {
      masked(hills(140, 1500, 101), [](float x, float y) { return smoothstep(900, 2000, y - 0.32f * x); }),
      ridge({-1200, 3052}, {2500, 1800}, 60, 700),
      ridge({-4690, 2200}, {-2700, 3052}, 70, 700),
  };
  return s;
}

Site licj() {
  Site s("LICJ", "Palermo", "Palermo", 4000, 2600, 11, 41, 0, 1);
  s.game(1.0f, {-3400, 1600}, 75, {3200, 800}, 60, 480, 300, 4, Lane{{-1300, 1100}, 60, 900, 80},
         Seg2{{-1176, 172}, {1086, 1134}}, {-611, 324});
  // Between the sea and the steep slopes of the mountains to the south;
  // the short runway crosses near the west end.
  const Axis o{{0, 0}, 67};
  s.runway("02", "20", 6804, 45, o.at(-900, -350), 22, 0.999f);
  s.runway("07", "25", 10912, 60, o.at(-100, -809), 67, 0.996f);
  s.taxi("", {o.at(-1750, -619), {-1176, 172}, {1086, 1134}, o.at(1650, -619)});
  s.links(1, 190, {-1650, -900, -100, 700, 1540}, "");
  s.links(0, 150, {-1000, 0, 1000}, "");
  s.parallel(0, 150, -1000, 1000, "", 300);
  // Across 0 is the taxiway line, from the main runway's -809 plus the link offset of 190. Moving
  // that runway means changing -619 here and in the taxiway too.
  const Axis land = o.moved(0, -619);  // across grows southwards
  s.terminal_block(land, -400, 700, 20, 280, 90, 3, 3);
  s.apron_block(land, 800, 1200, 20, 200, 5);
  s.hangar_row(land, 820, 3, 110, 25, 205, 70);
  s.tower(land.at(-520, 250));
  s.aerodrome({s.hull_aerodrome(150)});
  // The shore is listed west to east and the far corners then return east to west, so the ring
  // does not cross itself. The outer values, 5600 and 3640, are 1.4 times the site's 4000 and
  // 2600; the other seas here keep that ratio.
  Polygon sea_poly{sea({{-5600, -500},
                        {-3800, -300},
                        o.at(-2200, -1250),
                        o.at(-800, -1150),
                        o.at(800, -1120),
                        o.at(2200, -1150),
                        {2700, -300},
                        {2800, -1500},
                        {3500, -2300},
                        {5600, -2300}},
                       {{5600, 3640}, {-5600, 3640}})};
  sea_poly.push_back(blob({1800, 2500}, 520, 300, 60, 61));
  s.water(sea_poly);
  s.terrain.flat = false;
  s.terrain.lowest_dm = 0;
  s.terrain.highest_dm = 8906;
  s.terrain.coast_ramp_m = 200;
  s.terrain.flat_ramp_m = 350;
  // The first and third ridges share the point (1500, -2900), so the mountain chain has no gap.
  // The mask on the hills has its edges reversed, so they grow as y falls, from -900 to -2200 at x
  // = 0.
  s.terrain.features = {
      ridge({-5600, -2700}, {1500, -2900}, 760, 1100),
      peak({-1800, -3000}, 250, 800),
      ridge({1500, -2900}, {5600, -3640}, 520, 1000),
      peak({4300, -700}, 420, 700),
      masked(hills(60, 900, 63), [](float x, float y) { return smoothstep(-900, -2200, y - 0.3f * x); }),
  };
  return s;
}

// With a single runway centred on the origin, nearly everything near it is placed through rw(0),
// and follows if its heading changes.
Site tncm() {
  Site s("TNCM", "Princess Juliana", "Sint Maarten", 3600, 2340, 3, 30, 3, 0);
  s.game(1.0f, {-2600, -1940}, 0, {1400, 1460}, 30, 432, 270, 4, Lane{{0, -540}, 80, 900, 80}, std::nullopt,
         {-584, 47});
  // On the strip between Simpson Bay and the lagoon; the beach at the west
  // end, the island's hills to the north-east.
  s.runway("10", "28", 7546, 45, {0, 0}, 80, 0.995f);
  const Axis n = s.rw(0).turned(180);  // across grows northwards
  s.parallel(0, -170, -1100, 1100, "A", 300);
  s.links(0, -170, {-1130, -500, 100, 700, 1130}, "");
  s.terminal_block(n, -900, -200, 180, 380, 80, 2, 3);
  s.apron_block(n, -150, 300, 180, 340, 5);
  s.hangar_row(n, -130, 3, 90, 25, 345, 60);
  s.apron_block(n, 350, 650, 180, 320, 0);
  s.helipads_row(n.at(400, 250), n.at(600, 250), 3);
  s.aerodrome({closed({s.rw(0).at(-1230, 160), s.rw(0).at(1230, 160), s.rw(0).at(1230, -150), s.rw(0).at(400, -520),
                       s.rw(0).at(-1230, -480)})});
  // The shore beside the runway is 220 to 230 metres south of its centre line, while the aerodrome
  // boundary stops at 160, which leaves a strip of beach between them.
  s.water({sea({{-5040, 300},
                {-3000, 200},
                {-1600, -150},
                s.rw(0).at(-1250, 230),
                s.rw(0).at(0, 220),
                s.rw(0).at(1250, 230),
                {1800, -350},
                {2600, 100},
                {3400, -300},
                {5040, -200}},
               {{5040, -3276}, {-5040, -3276}})});
  Polygon lagoon{smooth({{-3600, 700},
                         {-1500, 650},
                         s.rw(0).at(-800, -560),
                         s.rw(0).at(900, -600),
                         {1900, 800},
                         {1700, 1900},
                         {400, 2400},
                         {-1500, 2300},
                         {-3200, 1800}},
                        3)};
  lagoon.push_back(blob({-300, 1500}, 320, 160, 80, 71));
  s.water(lagoon);
  // The second side is empty because the first begins and ends on x = -5040, so closing the ring
  // simply runs along the western limit.
  s.water({band({{-5040, 900}, {-4300, 800}, {-3700, 1200}, {-4000, 2200}, {-5040, 2600}}, {})});
  s.terrain.flat = false;
  s.terrain.lowest_dm = 0;
  s.terrain.highest_dm = 3104;
  s.terrain.coast_ramp_m = 200;
  s.terrain.flat_ramp_m = 250;
  s.terrain.features = {
      ridge({2400, 900}, {5040, 2600}, 280, 800),
      peak({3800, 2300}, 90, 500),
      ridge({-1500, 3276}, {2200, 2600}, 180, 600),
      ridge({2200, -600}, {4200, -1200}, 120, 500),
      hills(25, 700, 73),
  };
  return s;
}

}  // namespace author
