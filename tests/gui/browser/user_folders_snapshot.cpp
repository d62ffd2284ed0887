#include "tests/gui/browser/user_folders_snapshot.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool isInside(const fs::path& path, const std::string& folder) {
    return !folder.empty() && path.string().rfind(folder, 0) == 0;
}

}  // namespace

UserFoldersSnapshot snapshotUserFolders() {
    const std::string runtime = environment("XDG_RUNTIME_DIR");
    UserFoldersSnapshot snapshot;
    for (const char* variable :
         {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
        const std::string folder = environment(variable);
        std::error_code error;
        if (folder.empty() || !fs::is_directory(folder, error)) continue;
        for (auto entry = fs::recursive_directory_iterator(
                 folder, fs::directory_options::skip_permission_denied, error);
             entry != fs::recursive_directory_iterator(); entry.increment(error)) {
            if (error) break;
            if (isInside(entry->path(), runtime)) {
                if (entry->is_directory(error)) entry.disable_recursion_pending();
                continue;
            }
            // A folder only changes by what is put in it, and that is listed itself.
            if (entry->is_directory(error)) continue;
            snapshot[entry->path().string()] =
                std::to_string(entry->is_regular_file(error) ? entry->file_size(error) : 0) +
                " bytes, modified " +
                std::to_string(entry->last_write_time(error).time_since_epoch().count());
        }
    }
    return snapshot;
}

std::vector<std::string> changedPaths(const UserFoldersSnapshot& before, const UserFoldersSnapshot& after) {
    std::vector<std::string> changed;
    for (const auto& [path, state] : after) {
        const auto earlier = before.find(path);
        if (earlier == before.end() || earlier->second != state) changed.push_back(path);
    }
    for (const auto& [path, state] : before) {
        if (after.count(path) == 0) changed.push_back(path);
    }
    return changed;
}
