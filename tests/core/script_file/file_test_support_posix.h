#pragma once

// What only POSIX systems have: users, resource limits, mounts.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "tests/core/script_file/file_test_support.h"

namespace mirunea::test {

namespace fs = std::filesystem;

inline bool runningAsRoot() {
    return ::geteuid() == 0;
}

inline struct stat statusOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status;
}

// The user "nobody", who owns nothing here and belongs to no group but its own.
inline constexpr uid_t nobody = 65534;
inline constexpr gid_t nogroup = 65534;

// What an action did when run in a child process as "nobody": the message of the error it threw, if any.
struct ChildOutcome {
    bool threw = false;
    std::string message;
};

// Runs the action as "nobody", the way an ordinary user runs the program. Only root can switch users.
inline ChildOutcome runAsNobody(const std::function<void()>& action) {
    int channel[2];
    if (::pipe(channel) != 0) return {true, "no pipe"};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string message;
        bool threw = false;
        if (::setgroups(0, nullptr) != 0 || ::setresgid(nogroup, nogroup, nogroup) != 0 ||
            ::setresuid(nobody, nobody, nobody) != 0) {
            threw = true;
            message = "could not become nobody";
        } else {
            try {
                action();
            } catch (const std::exception& e) {
                threw = true;
                message = e.what();
            }
        }
        const std::string report = (threw ? "1" : "0") + message;
        [[maybe_unused]] const auto written = ::write(channel[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string report;
    char buffer[512];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, std::size_t(got));
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    if (report.empty()) return {true, "the child ended without a report"};
    return {report[0] == '1', report.substr(1)};
}

// Files may grow only to `bytes` while it lives: writing further fails with EFBIG, as on a full disk.
// From the first such failure on, files may grow only to `laterBytes`, so that a rewrite of what was
// there fails as well, as on a disk that has failed for good.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes, rlim_t laterBytes = RLIM_INFINITY) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        laterBytes_ = laterBytes;
        previousHandler_ = std::signal(SIGXFSZ, laterBytes == RLIM_INFINITY ? SIG_IGN : lowerTheLimit);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    // The kernel signals the failing write's own thread before the write returns.
    static void lowerTheLimit(int) {
        rlimit limit;
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = laterBytes_;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }

    static inline rlim_t laterBytes_ = RLIM_INFINITY;
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

// A file system of its own, mounted for one test; `failure` says why when it could not be.
class Mount {
public:
    Mount(const std::string& failure, std::string point, std::string unmountCommand)
        : failure_(failure), point_(std::move(point)), unmountCommand_(std::move(unmountCommand)) {}
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;
    ~Mount() {
        if (failure_.empty() && std::system(unmountCommand_.c_str()) != 0)
            ADD_FAILURE() << "cannot unmount " << point_;
        std::error_code ignored;
        if (!point_.empty()) fs::remove(point_, ignored);
    }

    const std::string& failure() const { return failure_; }
    fs::path point() const { return point_; }

private:
    std::string failure_;
    std::string point_;
    std::string unmountCommand_;
};

// A file system was mounted at the folder: it is on another device than the folder holding it.
inline bool isMountPoint(const fs::path& folder) {
    struct stat inner {
    }, outer{};
    return ::stat(folder.c_str(), &inner) == 0 && ::stat(folder.parent_path().c_str(), &outer) == 0 &&
           inner.st_dev != outer.st_dev;
}

inline std::unique_ptr<Mount> mountTmpfs(const std::string& options) {
    const std::string point = makeTemporaryFolder("mirunea-tmpfs");
    if (::mount("mirunea-test", point.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        return std::make_unique<Mount>("cannot mount a tmpfs here (" + std::string(std::strerror(errno)) +
                                           "; it needs root or CAP_SYS_ADMIN)",
                                       point, "");
    }
    return std::make_unique<Mount>("", point, "umount '" + point + "'");
}

}  // namespace mirunea::test
