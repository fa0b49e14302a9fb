#pragma once
// The dates live in their own module now, below every screen; include
// "dates/dates.h" instead.
#include "dates/dates.h"
