#pragma once

#include <glib.h>

// A pump for the waits that a benchmark times: one iteration of the main loop, after which the wait looks
// at its condition again. wxYield handles every event waiting before it returns, so a wait would see the
// event it waits for only after the work queued behind it, and would time that work too.
inline void iterateMainLoopOnce() {
    g_main_context_iteration(nullptr, FALSE);
}
