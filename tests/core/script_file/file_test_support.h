#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace mirunea::test {

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A new folder of its own in the temporary folder; empty when none could be made.
inline std::string makeTemporaryFolder(const char* name) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path folder =
            fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(random()));
        std::error_code error;
        if (fs::create_directory(folder, error)) return folder.string();
    }
    return {};
}

}  // namespace mirunea::test
