#pragma once
// The task helpers live in their own module now, below the screens and the
// service client; include "tasks/run_blocking.h" instead.
#include "tasks/run_blocking.h"
