#pragma once

#include <string>

#include "core/file_system/file_descriptor.h"
#include "core/script_file/side_file_names.h"

namespace mirunea::file_system {

// A file this save makes beside another (or in a spare folder), removed again unless it is kept.
class SideFile {
public:
    // Readable and writable by the saving user only, until it is given the old file's owner and mode.
    SideFile(int folder, const std::string& fileName, side_files::Kind kind);
    SideFile(const SideFile&) = delete;
    SideFile& operator=(const SideFile&) = delete;
    ~SideFile() { remove(); }

    bool created() const { return fd_.isOpen(); }
    int fd() const { return fd_.get(); }
    const std::string& name() const { return name_; }
    int close() { return fd_.close(); }
    void keep() { kept_ = true; }
    bool renameOnto(const std::string& target);
    void remove();

private:
    int folder_;
    std::string name_;
    FileDescriptor fd_{-1};
    bool kept_ = false;
};

// Removes the new copies of the file `fileName` in `folder` that a save left behind when it was killed;
// copies of old content stay, as a message may have named them.
void removeLeftovers(int folder, const std::string& fileName);

}  // namespace mirunea::file_system
