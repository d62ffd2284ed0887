#pragma once

#include <chrono>
#include <functional>

using namespace std::chrono_literals;

// Lets the toolkit handle events until the condition holds or the time is up; true if it held.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5s);

// Lets the toolkit handle events for a while, for effects that have no condition to wait for.
void pumpEvents(std::chrono::milliseconds duration = 100ms);
