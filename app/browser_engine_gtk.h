/*
 * Lets the GTK sources share the engine's web context.
 */
#pragma once

#include <webkit2/webkit2.h>

#include "browser_engine.h"

/* Owns one context reference, which BrowserEngine's destructor releases. */
struct BrowserEngine::Native {
    WebKitWebContext* context = nullptr;
};
