#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The unprivileged user the input method runs as when the tests run as root.
constexpr const char* inputMethodUser = "65534";

std::string quoted(const std::string& text) {
    std::string result = "'";
    for (char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

std::string outputOf(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    std::array<char, 4096> buffer;
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr)
        output += buffer.data();
    pclose(pipe);
    return output;
}

// Japanese typed through a real input method, ibus with mozc, on the real windows: the probe types
// "nihongo", Space, Return into the editor and into the address box and reports what they hold.
// mozc does not run as root, so as root the whole chain runs as an unprivileged user, in a process
// namespace of its own so that none of the input method's daemons outlives the test.
TEST(InputMethod, JapaneseArrivesOnceInEditorAndAddressBoxWithThePreEditAtTheCaret) {
    for (const char* needed :
         {"/usr/bin/ibus-daemon", "/usr/lib/ibus-mozc/ibus-engine-mozc", "/usr/bin/dbus-launch"}) {
        if (!fs::exists(needed)) GTEST_SKIP() << needed << " is missing; scripts/ensure-deps.sh installs it";
    }
    const bool root = getuid() == 0;
    if (root && (!fs::exists("/usr/bin/setpriv") || !fs::exists("/usr/bin/unshare"))) {
        GTEST_SKIP()
            << "running as root without setpriv and unshare, which mozc needs to run as another user";
    }

    // A fresh home each run, since mozc learns; the probe and script are copied there so that the
    // unprivileged user can reach them wherever the build lies.
    std::string homePattern = (fs::temp_directory_path() / "mirunea_input_method_XXXXXX").string();
    ASSERT_NE(mkdtemp(homePattern.data()), nullptr);
    const fs::path home = homePattern;
    fs::copy_file(INPUT_METHOD_PROBE, home / "probe");
    fs::copy_file(WITH_INPUT_METHOD, home / "with_input_method.sh");
    fs::create_directories(home / "runtime");
    fs::permissions(home / "runtime", fs::perms::owner_all);
    // Typed as our users type: in a Japanese locale.
    std::string environment = "LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 HOME=" + quoted(home.string()) +
                              " XDG_RUNTIME_DIR=" + quoted((home / "runtime").string());
    if (const char* authority = std::getenv("XAUTHORITY"); authority != nullptr && fs::exists(authority)) {
        fs::copy_file(authority, home / ".Xauthority");
        environment += " XAUTHORITY=" + quoted((home / ".Xauthority").string());
    }

    std::string command;
    if (root) {
        ASSERT_EQ(std::system(("chown -R " + std::string(inputMethodUser) + ":" + inputMethodUser + " " +
                               quoted(home.string()))
                                  .c_str()),
                  0);
        command = std::string("unshare --pid --fork --kill-child --mount-proc setpriv --reuid=") +
                  inputMethodUser + " --regid=" + inputMethodUser + " --clear-groups ";
    }
    command += "env " + environment + " timeout 90 " + quoted((home / "with_input_method.sh").string()) +
               " " + quoted((home / "probe").string());
    const std::string output = outputOf(command);
    fs::remove_all(home);

    EXPECT_NE(output.find("editor: 日本語\n"), std::string::npos) << output;
    EXPECT_NE(output.find("address: 日本語\n"), std::string::npos) << output;
    EXPECT_NE(output.find("pre-edit at caret: yes\n"), std::string::npos) << output;
}

}  // namespace
