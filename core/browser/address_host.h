#pragma once

#include <string_view>

namespace mirunea {

// The host of a "scheme://[user@]host[:port]/…" address, with its port; empty for an address without one
// (a file, data or about: address).
std::string_view hostOfAddress(std::string_view address);

}  // namespace mirunea
