#pragma once
// The commands the screenshot scripts build game situations with: spawn
// traffic, fast-forward, play by themselves, finish a run.
#include "tower/game/tower.h"

namespace tower {

void run_scripted(Tower& t, msg::Advance m);
void run_scripted(Tower& t, msg::AutoPlay m);
void run_scripted(Tower& t, msg::AutoPlayLanding m);
void run_scripted(Tower& t, msg::AdvanceToEvent m);
void run_scripted(Tower& t, msg::AdvanceToVip m);
void run_scripted(Tower& t, msg::SelectArrival m);
void run_scripted(Tower& t, msg::SelectReady m);
void run_scripted(Tower& t, msg::SelectOrderable m);
void run_scripted(Tower& t, msg::ClearSelectedFor m);
void run_scripted(Tower& t, msg::HoverHalf m);
void run_scripted(Tower& t, msg::PlaceReady m);
void run_scripted(Tower& t, msg::PlaceOnFinal m);
void run_scripted(Tower& t, msg::SpawnArrival m);
void run_scripted(Tower& t, msg::Strike m);
void run_scripted(Tower& t, msg::SetWind m);
void run_scripted(Tower& t, msg::ForceConvoy m);
void run_scripted(Tower& t, msg::AirportEvents m);
void run_scripted(Tower& t, msg::OfferUpgrades m);
void run_scripted(Tower& t, msg::ApplyUpgrade m);
void run_scripted(Tower& t, msg::FinishRun m);
void run_scripted(Tower& t, msg::StartNewGamePlus m);
void run_scripted(Tower& t, msg::DemoScores m);

// One autopilot step of 1/30 s: advance, send helicopters to pads, clear
// every arrival to its best half.
void autopilot_step(Tower& t);

}  // namespace tower
