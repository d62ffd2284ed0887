/*
 * Ties a temporary folder's life to one object and names it after the running process. The
 * constructor writes the process id between the prefix and a random suffix; the static sweep
 * parses it back to tell leftovers from folders in use. Both must therefore keep the same name
 * layout.
 */
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "core/errors/exceptions.h"
#include "web_engine/engine_scratch_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view namePrefix = "mirunea-engine-";

}  // namespace

// A program that was killed could not remove its folder. The folder's name carries the program's process
// id.
void EngineScratchFolder::RemoveThoseOfEndedPrograms() {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(namePrefix, 0) != 0) continue;
        // For "mirunea-engine-4711-Ab3dEf" the prefix is 15 long and the next dash is at 19,
        // giving "4711".
        const std::string owner =
            name.substr(namePrefix.size(), name.find('-', namePrefix.size()) - namePrefix.size());
        if (owner.empty() || owner.find_first_not_of("0123456789") != std::string::npos) continue;
        struct stat status {};
        // lstat does not follow a symbolic link, so a link with a matching name is skipped.
        if (lstat(entry.path().c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
            status.st_uid != getuid())
            continue;
        // Signal 0 only tests existence; EPERM means the process lives, so only ESRCH allows
        // removal.
        if (kill(static_cast<pid_t>(std::stol(owner)), 0) != 0 && errno == ESRCH)
            fs::remove_all(entry.path(), error);
    }
}

EngineScratchFolder::EngineScratchFolder() {
    const fs::path temporary = fs::temp_directory_path();
    std::string pattern =
        (temporary / (std::string(namePrefix) + std::to_string(getpid()) + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so pattern then holds the real path.
    if (mkdtemp(pattern.data()) == nullptr)
        throw mirunea::Exception("ブラウザエンジンの作業フォルダを作成できません");
    path_ = pattern;
    // Read by the libraries when they start, in whichever of the engine's processes that is.
    setenv("MESA_SHADER_CACHE_DIR", (path_ / "mesa").c_str(), 1);
    setenv("GST_REGISTRY", (path_ / "gstreamer-registry.bin").c_str(), 1);
}

EngineScratchFolder::~EngineScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}
