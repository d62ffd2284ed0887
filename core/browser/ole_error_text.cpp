#include "core/browser/ole_error_text.h"

#include <cstdio>

namespace mirunea {

std::string oleErrorText(std::string_view systemText, std::uint32_t status) {
    // The error box adds its own full stop, so the system's is dropped with the line breaks after it.
    while (!systemText.empty() &&
           (static_cast<unsigned char>(systemText.back()) <= ' ' || systemText.back() == '.'))
        systemText.remove_suffix(1);
    if (!systemText.empty()) return std::string(systemText);
    char hex[9];
    std::snprintf(hex, sizeof hex, "%.8X", static_cast<unsigned>(status));
    return std::string("OLE エラー ") + hex;
}

}  // namespace mirunea
