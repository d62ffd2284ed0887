#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mirunea {

// The message for a failed COM call while the browser control is set up: the system's text for the
// status (UTF-8) without the trailing blanks, line breaks and full stops the system ends it with; where
// there is no text, "OLE エラー " and the status as eight upper-case hexadecimal digits.
std::string oleErrorText(std::string_view systemText, std::uint32_t status);

}  // namespace mirunea
