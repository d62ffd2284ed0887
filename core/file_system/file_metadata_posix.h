#pragma once

#include <sys/stat.h>

namespace mirunea::file_system {

// Gives the new file `fd` the owner, group, mode, access control list and other extended attributes
// of the file at `oldPath`, whose status is `old`. False when any of them cannot be carried over, so
// that putting the new file in the old one's place would lose something.
bool takeOverMetadata(int fd, const char* oldPath, const struct stat& old);

}  // namespace mirunea::file_system
