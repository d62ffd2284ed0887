#pragma once

#include <filesystem>

// A folder of the program's own under the system's temporary folder, for the files that graphics and
// media libraries in the engine's processes would otherwise keep under the user's cache folder (Mesa's
// compiled shaders, GStreamer's plug-in list). Pages drive what goes in there, so it lives only as long
// as the program: the folder and everything in it go when this object does, or, when the program was
// killed, at the next start (RemoveThoseOfEndedPrograms).
class EngineScratchFolder {
public:
    // Creates the folder and points those libraries at it, for this process and every process it
    // starts afterwards. Throws mirunea::Exception when no folder can be made.
    EngineScratchFolder();
    // Removes the folders of this user's programs that are no longer running.
    static void RemoveThoseOfEndedPrograms();
    ~EngineScratchFolder();
    EngineScratchFolder(const EngineScratchFolder&) = delete;
    EngineScratchFolder& operator=(const EngineScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
