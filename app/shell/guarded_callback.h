#pragma once

#include <exception>
#include <type_traits>

#include "shell/error_box.h"

// What Application::CallEventHandler is to a wxWidgets handler, for a function that C code calls back:
// a signal handler, a main-loop source, an async completion, a destroy notify. An error escaping into C
// code would end the program; here it is reported (see reportCurrentError) and the program goes on.
//
// guarded<callback> is a function pointer of the callback's own type, for a static member function or a
// function at namespace scope (a function must have linkage to be a template argument). After an error it
// gives the value-initialised result: a source returning FALSE is removed, so that its error does not come
// back at every turn of the loop; a signal handler returning FALSE leaves the event to the toolkit's default
// handling; one returning a widget gives none. Where that default handling is what the handler exists to
// prevent, guardedAsHandled<callback> answers TRUE instead: the event counts as handled.
template <typename Callback, Callback callback, bool handledAfterError>
struct CallbackGuard;

template <typename Result, typename... Arguments, Result (*callback)(Arguments...), bool handledAfterError>
struct CallbackGuard<Result (*)(Arguments...), callback, handledAfterError> {
    static_assert(!handledAfterError || !std::is_void_v<Result>,
                  "only a handler that answers can be handled");

    static Result call(Arguments... arguments) {
        try {
            return callback(arguments...);
        } catch (const std::exception&) {
            reportCurrentError();
            if constexpr (handledAfterError)
                return Result(true);
            else
                return Result();
        }
    }
};

template <auto callback>
inline constexpr auto guarded = &CallbackGuard<decltype(callback), callback, false>::call;

template <auto callback>
inline constexpr auto guardedAsHandled = &CallbackGuard<decltype(callback), callback, true>::call;
