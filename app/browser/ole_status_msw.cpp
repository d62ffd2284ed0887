/*
 * Turns a failed COM status into an exception whose message is made from the system's text for it
 * and the status number.
 */
#include "browser/ole_status_msw.h"

#include <string>

#include "core/browser/ole_error_text.h"
#include "core/errors/exceptions.h"

namespace {

std::string systemTextOf(HRESULT status) {
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the function allocates the text and writes its address into text, hence
    // the cast of a pointer to a pointer.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(status), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string utf8;
    if (length > 0) {
        // The first call only measures; since the length is given, the size includes no
        // terminating null.
        const int size =
            WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
        utf8.resize(static_cast<size_t>(size));
        WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), utf8.data(), size, nullptr, nullptr);
    }
    // A status without a system text leaves text null, which LocalFree accepts, and the result is
    // empty.
    LocalFree(text);
    return utf8;
}

}  // namespace

void checkOleStatus(HRESULT status) {
    if (SUCCEEDED(status)) return;
    throw mirunea::Exception(mirunea::oleErrorText(systemTextOf(status), static_cast<std::uint32_t>(status)));
}
