#include "core/errors/error_text.h"

namespace mirunea {

std::string errorBoxText(std::string_view message) {
    std::string text(message);
    // In UTF-8 the last byte of any non-ASCII character is above 0x7F, so looking at it is enough.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}

}  // namespace mirunea
