#pragma once

#include <unistd.h>

#include <string>
#include <vector>

// This process's environment with the locale replaced, for starting the program as a user of that
// locale would.
inline std::vector<std::string> environmentWithLocale(const std::string& locale) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        if (variable.rfind("LANG=", 0) != 0 && variable.rfind("LC_ALL=", 0) != 0)
            environment.push_back(variable);
    }
    environment.push_back("LANG=" + locale);
    environment.push_back("LC_ALL=" + locale);
    return environment;
}
