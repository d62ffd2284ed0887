#pragma once

#include <map>
#include <string>
#include <vector>

// Every file under the home folder and the XDG config, cache, data and state folders, each
// with its size and modification time. The XDG runtime folder is left out: it holds the live sockets
// of running processes, never data that outlives them. So are two caches that graphics and media
// libraries keep per user whatever is shown, Mesa's compiled shaders and GStreamer's plug-in list:
// they hold nothing of any page.
using UserFoldersSnapshot = std::map<std::string, std::string>;
UserFoldersSnapshot snapshotUserFolders();

// The paths that appeared, changed or went away between the two snapshots.
std::vector<std::string> changedPaths(const UserFoldersSnapshot& before, const UserFoldersSnapshot& after);
