#pragma once

#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

// What tests and benchmarks need to know of the machine's processes, read from /proc.
struct ProcessEntry {
    pid_t parent = 0;
    std::string name;
};

inline std::map<pid_t, ProcessEntry> processTable() {
    std::map<pid_t, ProcessEntry> table;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string id = entry.path().filename();
        if (id.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // pid (name) state ppid …; the name may itself hold spaces and parentheses.
        const size_t nameStart = line.find('(') + 1, nameEnd = line.rfind(')');
        std::istringstream rest(line.substr(nameEnd + 2));
        char state;
        pid_t parent;
        rest >> state >> parent;
        table[std::stoi(id)] = {parent, line.substr(nameStart, nameEnd - nameStart)};
    }
    return table;
}

// The process and all of its descendants.
inline std::set<pid_t> processTree(pid_t root) {
    const auto table = processTable();
    std::set<pid_t> tree{root};
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [pid, entry] : table) {
            if (tree.count(entry.parent) != 0 && tree.insert(pid).second) grew = true;
        }
    }
    return tree;
}

// Whether the process exists and has not ended: a zombie waiting for its parent has ended.
inline bool running(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    // pid (name) state …; the name may itself hold spaces and parentheses.
    const size_t state = line.rfind(')') + 2;
    return state < line.size() && line[state] != 'Z';
}
