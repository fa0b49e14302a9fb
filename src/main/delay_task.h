#pragma once
// The task helpers live in their own module now, below the screens and the
// service client; include "tasks/delay_task.h" instead.
#include "tasks/delay_task.h"
