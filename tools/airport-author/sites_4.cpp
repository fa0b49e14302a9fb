// Queenstown, Rio de Janeiro Galeão, San Francisco, Tokyo Haneda, Washington Reagan.
#include "sites.h"

namespace author {

using tower::airport::Lane;
using tower::airport::Seg2;

Site nzqn() {
  // The outermost points further down, 5600 and 3640, are 1.4 times the 4000 and 2600 given here.
  // The other sites keep the same ratio, for instance 6370 for 4550 at sbgl, so changing either
  // number means moving the points that lie on the edge of the picture.
  Site s("NZQN", "Queenstown", "Queenstown", 4000, 2600, 355, 26, 12, 0);
  s.game(1.0f, {3000, 2000}, 0, {-400, 1800}, 30, 480, 300, 4, Lane{{-2800, -500}, 80, 900, 80}, std::nullopt,
         {-1225, 381});
  // On the Frankton flats at the end of the lake's arm, the Remarkables
  // rising steeply to the south-east and the Kawarau leaving the lake.
  s.runway("05", "23", 6204, 45, {-516, 479}, 70, 0.996f);
  s.runway("14", "32", 2920, 10, {100, 300}, 160, 1.0f);
  // Runways are numbered from 0 in the order they were added, so rw(0) is 05/23 and the 1 passed
  // to links below is 14/32. Putting another runway ahead of them shifts these indices, and an
  // axis can only be asked for once its runway is there.
  const Axis r = s.rw(0);
  // The half turn flips both signs about the same origin. Taxiway A at -160 across on r is 160
  // across on n, which is where the terminal and the aprons begin, while 500 along on n is -500
  // along on r.
  const Axis n = r.turned(180);  // across grows northwards
  s.parallel(0, -160, -900, 900, "A", 300);
  s.links(0, -160, {-930, -250, 450, 930}, "");
  s.links(1, 120, {-420, 420}, "");
  s.terminal_block(n, -150, 450, 160, 360, 80, 2, 2);
  s.apron_block(n, 500, 900, 160, 320, 0);
  // Both rows stay inside the apron laid just before, which spans 500 to 900 along and 160 to 320
  // across. Move the three together.
  s.helipads_row(n.at(530, 210), n.at(870, 210), 6);
  s.helipads_row(n.at(530, 280), n.at(870, 280), 6);
  s.apron_block(n, -700, -200, 160, 300, 3);
  // Five hangars of 80 m with 20 m between them reach from -680 to -200, the far end of the apron
  // above. They start at 305 across, just behind its edge at 300.
  s.hangar_row(n, -680, 5, 80, 20, 305, 60);
  s.aerodrome({s.hull_aerodrome(130, {r.at(-1000, 200), r.at(1000, 200)})});
  // The lake's Frankton Arm and the Kawarau leaving it, one body of water.
  s.water({band({{-5600, 50},
                 {-4200, -150},
                 {-3100, -120},
                 {-2100, -300},
                 {-1700, -560},
                 {-1650, -900},
                 {-1100, -1250},
                 {0, -1350},
                 {1200, -1600},
                 {2600, -1500},
                 {4000, -1800},
                 {5600, -1900}},
                {{5600, -2010},
                 {4000, -1910},
                 {2600, -1620},
                 {1200, -1710},
                 {0, -1460},
                 {-1100, -1360},
                 {-1800, -1060},
                 {-2050, -930},
                 {-2600, -950},
                 {-3600, -1100},
                 {-4600, -1550},
                 {-5600, -1850}})});
  // This lake has to stay clear of the water above. rasterize counts crossings over the whole
  // layer, so where two outlines overlap they cancel out and the shared ground turns back into
  // land.
  s.water({blob({4300, 2100}, 750, 420, 20, 111)});
  // Without this render_terrain returns a picture of zeros and ignores the settings that follow.
  s.terrain.flat = false;
  // The same level as water_level_m below, in decimetres: 308 m is 3080. The lowest raw sample is
  // mapped to this value, so the lake comes out exact as long as no land dips below it. Change
  // both together.
  s.terrain.lowest_dm = 3080;
  // The highest raw sample is stretched to this value, so the feature heights below only set the
  // proportions of the ground above the reference, not its final elevations.
  s.terrain.highest_dm = 20305;
  s.terrain.water_level_m = 308;
  s.terrain.coast_ramp_m = 450;
  s.terrain.flat_ramp_m = 500;
  // render_terrain adds the features to the reference elevation one by one, so they may overlap.
  // The first mask has its higher edge first, which makes the ridge grow towards the south: at x
  // 4000 and y -3000 the sum is -2600, 500 m into the 900 m ramp.
  s.terrain.features = {
      masked(ridge({800, -3640}, {5600, -1600}, 1650, 1300),
             [](float x, float y) { return smoothstep(-2100, -3000, y + 0.1f * x); }),
      peak({4000, -3000}, 300, 900),
      ridge({-2500, 3640}, {1500, 3640}, 1050, 1300),
      ridge({-5600, 1200}, {-3500, 3640}, 900, 1100),
      peak({-3200, -3000}, 600, 1200),
      tilt(300, -3.0f),
      masked(hills(120, 1200, 113),
             [](float x, float y) {
               // Keeps the hills off the middle of the field. They add nothing within 900 m of the
               // origin, have half their height at 1550 m and all of it from 2200 m outwards.
               return smoothstep(900, 2200, length(Point{x, y}));
             }),
  };
  return s;
}

Site sbgl() {
  Site s("SBGL", "Rio de Janeiro Gale\u00e3o", "Rio de Janeiro", 4550, 2950, 5, 167, 8, 0);
  // The two points of the segment passed here appear again as the middle points of the first taxi
  // line below, so a change to one has to be made in both. The ksfo, rjtt and kdca sites repeat
  // their segments in the same way.
  s.game(2.0f, {3250, -2350}, 0, {-2350, 2450}, 0, 737, 375, 5, Lane{{50, 2350}, 80, 900, 80},
         Seg2{{-1171, 799}, {2370, 1784}}, {-368, 1428});
  // On Ilha do Governador: the long runway along the bay shore, the
  // terminals between the runways, the town on the island's south side.
  const Axis o{{0, 0}, 74.5f};
  s.runway("10", "28", 13123, 45, o.at(300, -1285), 74.5f, 0.998f);
  s.runway("15", "33", 10433, 47, o.at(1700, 300), 127, 0.997f);
  // Runs 200 m beside runway 10/28: the runway lies at -1285 across and this line at -1085, which
  // is also the 200 given to links. Its ends, -1700 and 2300, match the runway's, since 13123 ft
  // is 4000 m centred on 300.
  s.taxi("", {o.at(-1700, -1085), {-1171, 799}, {2370, 1784}, o.at(2300, -1085)});
  s.links(0, 200, {-1700, -1000, -300, 400, 1100, 1800, 2300}, "");
  s.links(0, 200, {-600, 800}, "", 240);
  s.parallel(1, -190, -1550, 1550, "", 350);
  s.links(1, -190, {-1590, -800, 0, 800, 1590}, "");
  s.parallel(1, 190, -1550, 1000, "", 350);
  // The origin sits on the taxi line at -1085, so the 40 that starts the blocks below is their
  // distance from that line. Along t the blocks leave gaps between them: -1900 to -1100, -900 to
  // 0, 100 to 900, 1000 to 1500.
  const Axis t = o.moved(0, -1085);  // across grows southwards
  s.terminal_block(t, -900, 0, 40, 360, 110, 3, 5);
  s.terminal_block(t, 100, 900, 40, 360, 110, 3, 5);
  s.apron_block(t, -1900, -1100, 40, 320, 8);
  s.hangar_row(t, -1880, 5, 130, 30, 330, 110);
  s.apron_block(t, 1000, 1500, 40, 300, 5);
  s.helipads_row(t.at(1030, 330), t.at(1470, 330), 8);
  s.aerodrome({s.hull_aerodrome(220)});
  // Guanabara Bay: the island with its coves, the mainland to the south
  // and west.
  Polygon bay{sea({{-6370, -1900}, {-4900, -1500}, {-4700, 0}, {-5000, 2000}, {-4700, 4130}}, {{6370, 4130},
                                                                                               {6370, -3000},
                                                                                               {4200, -3300},
                                                                                               {2600, -2800},
                                                                                               {1200, -3100},
                                                                                               {-400, -2700},
                                                                                               {-1800, -3000},
                                                                                               {-3000, -2500},
                                                                                               {-4300, -2700}})};
  // The first ring of the bay is the water; the rings added after it are holes, because a point
  // inside two rings has even parity. This one is the airport's island. Two holes must not
  // overlap, or the shared part would count as water again.
  bay.push_back(smooth(
      {o.at(-3900, -1600), o.at(-2600, -1950), o.at(-600, -1900), o.at(1500, -2000), o.at(3300, -1950),
       o.at(4300, -1200), o.at(4500, 200), s.rw(1).at(2000, 600), o.at(2700, 1900), o.at(1500, 2200), o.at(600, 1800),
       o.at(-300, 2300), o.at(-1500, 2350), o.at(-2600, 2000), o.at(-3300, 1500), o.at(-3700, 600), o.at(-4300, -300)},
      2));
  bay.push_back(blob({-3800, 2700}, 650, 400, 40, 121));
  bay.push_back(blob({4600, 2600}, 600, 380, 110, 123));
  bay.push_back(blob({2300, 3500}, 300, 200, 30, 125));
  s.water(bay);
  s.terrain.flat = false;
  s.terrain.lowest_dm = 0;
  s.terrain.highest_dm = 1433;
  s.terrain.coast_ramp_m = 300;
  // The peak at -3800, 2700 has the same centre as the first small island added to the bay, so the
  // two move together. Outside the island it leaves no trace, as render_terrain sets water samples
  // to the water level after adding the features.
  s.terrain.features = {
      masked(hills(100, 1100, 127), [](float x, float y) { return smoothstep(-1800, -3200, y + 0.05f * x); }),
      peak({-1900, 1200}, 80, 500),
      peak({1500, 1500}, 55, 450),
      peak({-3800, 2700}, 60, 400),
  };
  return s;
}

Site ksfo() {
  Site s("KSFO", "San Francisco", "San Francisco", 3300, 2140, 3, 250, 6, 1);
  s.game(2.0f, {2900, 1060}, 90, {1700, -1740}, 0, 535, 272, 5, Lane{{1400, 360}, 120, 900, 80},
         Seg2{{-1546, 1388}, {1609, -272}}, {-698, 624});
  // On fill along the bay shore: two pairs of runways crossing near the
  // west end, the terminals in a ring beyond the 28 thresholds.
  const Axis o{{0, 0}, 117.75f};  // along towards the bay, across south-westwards
  s.runway("10L", "28R", 11870, 61, o.at(100, -318), 117.75f, 0.998f);
  s.runway("10R", "28L", 11381, 61, o.at(150, -89), 117.75f, 0.997f);
  s.runway("1L", "19R", 7650, 61, {-1400, 624}, 28, 0.999f);
  s.runway("1R", "19L", 8660, 61, {-1151, 605}, 28, 0.998f);
  // The offset from runway 10L/28R is -190, from -318 to -508 across, as in the links below. The
  // two middle points are written in map coordinates but lie on that same line, so turning or
  // moving the runway means working them out afresh.
  s.taxi("A", {o.at(-2200, -508), {-1546, 1388}, {1609, -272}, o.at(1950, -508)});
  s.links(0, -190, {-1700, -1000, -300, 400, 1100, 1900}, "A");
  s.links(0, -190, {-600, 600}, "A", 230, 10);
  s.parallel(1, 190, -1650, 1800, "C", 350);
  s.links(1, 190, {-1650, -900, -150, 600, 1330, 1800}, "C");
  s.parallel(2, -190, -1100, 1100, "E", 300);
  s.links(2, -190, {-1160, -400, 400, 1160}, "E");
  s.parallel(3, 190, -1250, 1250, "F", 300);
  s.links(3, 190, {-1320, -500, 400, 1320}, "F");
  // The terminals round the central garage, the international terminal on
  // the west side.
  const Point hub{-2300, 1150};
  // The spokes point to 20, 90 and 160 degrees. After the quarter turn, across points back to the
  // hub, so the negative range lies outwards: each block covers 500 to 740 m from the hub (420 +
  // 80 to 420 + 320) and 230 m to either side of its spoke.
  for (int k = 0; k < 3; ++k) {
    const Axis spoke{hub, 20.0f + 70.0f * static_cast<float>(k)};
    s.terminal_block(spoke.moved(420, 0).turned(90), -230, 230, -320, -80, 60, 2, 4);
  }
  // Stands apart from the loop because it is longer and closer in: 600 m across the spoke instead
  // of 460, and 410 to 650 m from the hub.
  s.terminal_block(Axis{hub, 250}.moved(350, 0).turned(90), -300, 300, -300, -60, 90, 3, 4);
  s.apron_block(o, 800, 1700, -700, -520, 10);
  // Across is negative here, so the row starts at its far edge: 100 m deep from -820, it ends at
  // -720, just short of the apron's edge at -700.
  s.hangar_row(o, 820, 7, 110, 20, -820, 100);
  s.apron_block(o, -1000, -200, 240, 460, 8);
  s.hangar_row(o, -980, 6, 110, 25, 465, 90);
  s.helipads_row(o.at(-150, 300), o.at(150, 300), 6);
  s.tower({-1900, 800});
  s.aerodrome({s.hull_aerodrome(160)});
  // The first list follows the shore from the north edge to the south edge, and the second returns
  // along the east edge, so together they go once round the water. Several shore points are given
  // on runway axes and therefore need the runways added first.
  s.water({sea({{-3200, 2996},
                {-2600, 2300},
                o.at(-1900, -1250),
                o.at(-1300, -1550),
                o.at(-600, -1100),
                o.at(400, -800),
                o.at(1100, -720),
                o.at(1950, -620),
                o.at(2150, 150),
                o.at(1600, 700),
                s.rw(3).at(-1500, 200),
                {-1500, -1200},
                {-800, -2996}},
               {{4620, -2996}, {4620, 2996}})});
  s.water({blob({-3700, -1700}, 220, 130, 20, 131)});
  s.terrain.flat = false;
  s.terrain.lowest_dm = 0;
  s.terrain.highest_dm = 1873;
  s.terrain.coast_ramp_m = 400;
  // The masks depend on x alone. East of -2200, where the runways lie, neither the ridge nor the
  // hills add any height; the ridge is half present at x -2800 and full from -3300 westwards.
  s.terrain.features = {
      masked(ridge({-4620, -2996}, {-3300, 2996}, 170, 1100),
             [](float x, float) { return smoothstep(-2300, -3300, x); }),
      peak({-3900, 2500}, 40, 700),
      masked(hills(25, 900, 133), [](float x, float) { return smoothstep(-2200, -3000, x); }),
  };
  return s;
}

Site rjtt() {
  Site s("RJTT", "Tokyo Haneda", "Tokyo", 5100, 3310, 9, 735, 8, 0);
  s.game(3.0f, {4500, -1510}, 90, {-4100, 1090}, 75, 1040, 459, 6, Lane{{800, 1090}, 150, 900, 80},
         Seg2{{2233, -837}, {1338, -1808}}, {152, 1429});
  // Reclaimed land in Tokyo Bay: two long runways side by side with the
  // terminals between and west of them, the crosswind runway to the south
  // and runway D on its own island offshore, reached by a bridge.
  s.runway("04", "22", 8202, 61, {-1400, -1400}, 34, 0.999f);
  s.runway("05", "23", 8202, 61, {1932, -1458}, 42.7f, 0.998f);
  s.runway("16L", "34R", 11024, 61, {700, 100}, 150, 0.998f);
  s.runway("16R", "34L", 9843, 61, {-1500, 400}, 150, 0.997f);
  const Axis d = s.rw(1);
  s.taxi("", {d.at(1250, -200), {2233, -837}, {1338, -1808}, d.at(-1250, -200)});
  s.links(1, -200, {-1250, -600, 0, 600, 1250}, "");
  // Starts at the point where the line above ends and leaves the island for the mainland. Its
  // middle point is over water, which makes this the bridge.
  s.taxi("", {d.at(-1250, -200), {900, -1700}, {1300, -1300}});
  s.parallel(2, 190, -1700, 1700, "C", 350);
  s.parallel(2, 290, -1650, 1650, "D", 350);
  s.links(2, 190, {-1700, -1000, -300, 400, 1100, 1700}, "C");
  s.links(2, 190, {-700, 200, 1000}, "C", 230, 10);
  s.parallel(3, -190, -1500, 1500, "A", 350);
  s.parallel(3, -290, -1450, 1450, "B", 350);
  s.links(3, -190, {-1500, -800, -100, 600, 1300, 1500}, "A");
  s.links(3, -190, {-500, 400}, "A", 230, 10);
  s.parallel(3, 190, -1500, 1400, "", 350);
  s.links(3, 190, {-1500, -700, 100, 900}, "");
  s.parallel(0, -190, -1250, 1250, "L", 300);
  s.links(0, -190, {-1250, -600, 0, 600, 1250}, "L");
  // Terminals 1 and 2 between the long runways, Terminal 3 to the west.
  const Axis mid = s.rw(3).moved(200, -850);  // across grows westwards... relative to 16R
  // The origin of mid is about halfway between the two long runways, 16L being some 1755 m from
  // 16R. Turning the axis by 180 degrees mirrors the next block through that origin: this one
  // covers 100 to 1000 along and 60 to 380 across on mid.
  s.terminal_block(mid.turned(180), -1000, -100, -380, -60, 50, 4, 5);
  s.terminal_block(mid, -1000, -100, -380, -60, 50, 4, 5);
  s.terminal_block(mid.moved(-1500, 0), -400, 400, -300, -60, 60, 3, 4);
  s.terminal_block(s.rw(3).moved(-200, 420), -600, 600, 0, 320, 90, 4, 5);
  s.apron_block(s.rw(3).moved(1400, 420), -300, 300, 0, 300, 8);
  s.hangar_row(s.rw(3), 1100, 5, 110, 20, 730, 100);
  s.apron_block(s.rw(2).moved(-1400, -380), -350, 350, -250, 0, 8);
  s.hangar_row(s.rw(2), -1750, 5, 120, 20, -760, 110);
  s.helipads_row(s.rw(3).at(-1200, 450), s.rw(3).at(-800, 450), 8);
  Ring land = smooth({{-3000, 2300},
                      {-900, 2300},
                      {800, 2000},
                      s.rw(2).at(-1900, -450),
                      s.rw(2).at(1800, -300),
                      {400, -1650},
                      {-700, -2600},
                      {-2400, -2500},
                      {-2800, -900}},
                     1);
  // The runway is 8202 ft, 2500 m, so the island extends 200 m beyond each end (1450 - 1250). It
  // is wider on the negative side to hold the taxiway at -200.
  Ring island = smooth({d.at(-1450, -380), d.at(1450, -380), d.at(1450, 220), d.at(-1450, 220)}, 1);
  s.aerodrome({land});
  s.aerodrome({island});
  Polygon bay{
      sea({{-2200, 4634}, {-3400, 3000}, {-3300, 900}, {-3350, -1200}, {-2900, -2850}, {-4300, -3600}, {-7140, -3800}},
          {{-7140, -4634}, {7140, -4634}, {7140, 4634}})};
  // The rings passed to aerodrome are also the holes in the bay, so shoreline and airport ground
  // share the same points.
  bay.push_back(land);
  bay.push_back(island);
  bay.push_back(blob({3500, 3400}, 1300, 700, 20, 141));
  bay.push_back(blob({-500, 3600}, 800, 500, 160, 143));
  s.water(bay);
  return s;
}

Site kdca() {
  Site s("KDCA", "Washington Reagan", "Washington", 3050, 1980, 4, 113, 21, 1);
  s.game(1.0f, {1750, 820}, 75, {-2650, -1180}, 90, 366, 229, 4, Lane{{1150, 20}, 350, 900, 80},
         Seg2{{-148, 772}, {-29, -743}}, {202, -428});
  // On the west bank of the Potomac: the main runway along the river, two
  // short ones crossing it, the terminals on the landward side.
  const Axis o{{0, 0}, 355.5f};  // along northwards, across eastwards
  s.runway("01", "19", 7169, 46, o.at(-50, 73), 355.5f, 0.998f);
  s.runway("04", "22", 5000, 46, o.at(-250, 320), 35, 0.997f);
  // 15 lands towards the south-east, so its threshold is the north-west end.
  s.runway("15", "33", 5204, 46, o.at(500, 330), 155, 1.0f);
  s.taxi("A", {o.at(1050, -87), {-148, 772}, {-29, -743}, o.at(-1120, -87)});
  s.links(0, -160, {-1120, -600, -100, 400, 1000}, "");
  s.links(1, -150, {-700, 0, 700}, "");
  s.links(2, 150, {700, 0, -700}, "");
  // Across counts from the line of taxiway A, at -87 on o, so a block starting at 30 stands 30 m
  // from it. Along now grows southwards: the tower at 320, 300 is at -320 along and -387 across on
  // o.
  const Axis west = o.moved(0, -87).turned(180);  // across grows westwards
  s.terminal_block(west, -700, 300, 30, 330, 100, 4, 4);
  s.terminal_block(west, 350, 800, 30, 260, 70, 2, 3);
  s.apron_block(west, -1150, -750, 30, 230, 5);
  s.hangar_row(west, -1130, 3, 100, 30, 235, 80);
  s.apron_block(o, -1000, -700, -570, -390, 0);
  // Three rows 60 m apart, at -540, -480 and -420 across, all within the apron above, which spans
  // -570 to -390.
  for (int k = 0; k < 3; ++k) {
    s.helipads_row(o.at(-980, -540 + 60.0f * static_cast<float>(k)), o.at(-720, -540 + 60.0f * static_cast<float>(k)),
                   7);
  }
  s.tower(west.at(320, 300));
  s.aerodrome({s.hull_aerodrome(110)});
  // The Potomac with the Anacostia joining it, and Roaches Run beside the
  // parkway.
  s.water({band({{650, 2772}, {700, 1400}, {920, 600}, {960, -200}, {750, -900}, {550, -1600}, {450, -2772}},
                {{2500, -2772},
                 {2300, -1500},
                 {2200, -200},
                 {2150, 800},
                 {2700, 850},
                 {4270, 800},
                 {4270, 1200},
                 {2800, 1300},
                 {2200, 1650},
                 {1800, 2000},
                 {1500, 2772}})});
  s.water({blob({-900, 1700}, 280, 150, 20, 151)});
  s.terrain.flat = false;
  s.terrain.lowest_dm = 0;
  s.terrain.highest_dm = 676;
  s.terrain.coast_ramp_m = 400;
  s.terrain.flat_ramp_m = 400;
  s.terrain.features = {
      masked(hills(55, 1300, 153), [](float x, float) { return smoothstep(-700, -2200, x); }),
      peak({-2700, 600}, 25, 900),
      masked(hills(40, 1100, 155), [](float x, float y) { return smoothstep(2200, 3200, x + 0.4f * y); }),
  };
  return s;
}

}  // namespace author
