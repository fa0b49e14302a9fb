#pragma once
// What the App does with the articles page's outcome; only the arms that
// deliver it include the screen's header.
#include "articles/state.h"
#include "main/helpers.h"

Task apply_articles_outcome(App& app, articles::Outcome outcome);
