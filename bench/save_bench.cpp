// Time to save a script file of a few MB to disk, the careful way (a new file renamed over the old one,
// or, for a file with a second name, in place beside a copy of the old content), against a plain
// write of the same bytes into the file (open, write, fsync, close) measured in the same run.
//   cmake --preset release && cmake --build --preset release --target save_bench
//   build/release/bench/save_bench [folder]   (default: the system's temporary folder)

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/script/palette.h"
#include "core/script_file/script_file.h"

namespace {

namespace fs = std::filesystem;

std::string scriptText(std::size_t atLeastBytes) {
    std::string text;
    while (text.size() < atLeastBytes) {
        for (const auto& command : mirunea::paletteCommands) text.append(command.line).append("\n");
        text.append("Tai-Open=http://www.example.com/ログイン画面?id=1\n");
    }
    return text;
}

// Median of 15 runs, in seconds.
double medianSeconds(const std::function<void()>& work) {
    std::vector<double> times;
    for (int run = 0; run < 15; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::ranges::sort(times);
    return times[times.size() / 2];
}

void plainWrite(const fs::path& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0) {
        std::perror("plain write");
    }
    if (fd >= 0) ::close(fd);
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "mirunea-save-bench";
    fs::create_directories(folder);
    const std::string text = scriptText(4 << 20);
    const fs::path file = folder / "script.txt";
    const std::string bytes = mirunea::saveScript(file, text).bytes;
    std::printf("%zu bytes, saved in %s\n", bytes.size(), folder.c_str());

    const double plain = medianSeconds([&] { plainWrite(file, bytes); });
    const double renamed = medianSeconds([&] { mirunea::saveScript(file, text); });
    fs::create_hard_link(file, folder / "second-name.txt");
    const double inPlace = medianSeconds([&] { mirunea::saveScript(file, text); });
    fs::remove_all(folder);

    std::printf("median of 15 saves\n");
    std::printf("plain write into the file:             %7.4f s\n", plain);
    std::printf("careful save, renamed over the old:    %7.4f s   %5.2f x plain\n", renamed, renamed / plain);
    std::printf("careful save, in place beside a copy:  %7.4f s   %5.2f x plain\n", inPlace, inPlace / plain);
}
