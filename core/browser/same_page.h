#pragma once

#include <string_view>

namespace mirunea {

// Whether the address as typed (into the address box, or after "Tai-Open=") loads the page whose address
// is pageAddress: the typed text goes through addressToLoad, and the two then differ at most in what a
// browser treats as the same: the letter case of scheme and host, a default port, an empty path, a
// fragment.
bool typedAddressLoads(std::string_view typed, std::string_view pageAddress);

}  // namespace mirunea
