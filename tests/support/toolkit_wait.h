#pragma once

#include <chrono>
#include <functional>

using namespace std::chrono_literals;

// What a wait does between its looks at the condition to let the toolkit handle events.
using EventPump = void (*)();

// The toolkit handles every event waiting (wxYield): what waits do unless they ask for another pump.
void yieldToToolkit();

// How long a wait sleeps between its looks at the condition. A benchmark whose times include a wait asks
// for a finer step, so that the sleep adds little to what it measures.
constexpr std::chrono::microseconds defaultPollStep = 5ms;

// Lets the toolkit handle events until the condition holds or the time is up; true if it held.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5s,
             std::chrono::microseconds step = defaultPollStep, EventPump pump = yieldToToolkit);

// Lets the toolkit handle events for a while, for effects that have no condition to wait for.
void pumpEvents(std::chrono::milliseconds duration = 100ms, std::chrono::microseconds step = defaultPollStep,
                EventPump pump = yieldToToolkit);
