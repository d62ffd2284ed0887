#pragma once

#include <string>
#include <string_view>

namespace mirunea {

// The text the error box shows for a message: a "." is added when the message is not empty and its
// last character's code is above that of ".", so Japanese endings ("。" included) always get one.
std::string errorBoxText(std::string_view message);

}  // namespace mirunea
