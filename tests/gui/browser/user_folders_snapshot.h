#pragma once

#include <map>
#include <string>
#include <vector>

// Every file under the home folder and the XDG config, cache, data and state folders, each
// with its size and modification time. The XDG runtime folder is left out: it holds the live sockets
// and sandbox records of running processes.
using UserFoldersSnapshot = std::map<std::string, std::string>;
UserFoldersSnapshot snapshotUserFolders();

// The paths that appeared, changed or went away between the two snapshots.
std::vector<std::string> changedPaths(const UserFoldersSnapshot& before, const UserFoldersSnapshot& after);
