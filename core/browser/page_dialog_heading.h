#pragma once

#include <string>
#include <string_view>

namespace mirunea {

// What a page's own script says or asks (alert, confirm, prompt) is shown under a heading that names the
// page's host, so that it does not read as the program speaking: "example.com のページからのメッセージ".
// An address without a host (a file, data, about:blank) gives "このページからのメッセージ".
std::string pageDialogHeading(std::string_view pageAddress);

}  // namespace mirunea
