/*
 * Instantiates the App's construction, moves and destruction below the headers that complete each
 * boxed type, as Boxed's make_unique and delete require.
 */
#include "account/account.h"
#include "articles/state.h"
#include "atc/scene.h"
#include "checklists/screen.h"
#include "contact/contact.h"
#include "jigsaw/state.h"
#include "library/state.h"
#include "main/app.h"
#include "news/state.h"
#include "tower/game/tower.h"
#include "workshop/state.h"

App::App() = default;
App::App(App&&) noexcept = default;
App& App::operator=(App&&) noexcept = default;
App::~App() = default;
