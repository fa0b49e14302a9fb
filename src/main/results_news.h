#pragma once
// What the App does with the news page's outcome; only the arms that
// deliver it include the screen's header.
#include "main/helpers.h"
#include "news/state.h"

Task apply_news_outcome(App& app, news::Outcome outcome);
