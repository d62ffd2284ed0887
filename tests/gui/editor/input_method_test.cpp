#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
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

// Runs probes under a real input method, ibus with mozc, on the real windows. mozc does not run as root,
// so as root the whole chain runs as an unprivileged user, in a process namespace of its own so that none
// of the input method's daemons outlives the test.
class InputMethod : public testing::Test {
protected:
    void SetUp() override {
        for (const char* needed :
             {"/usr/bin/ibus-daemon", "/usr/lib/ibus-mozc/ibus-engine-mozc", "/usr/bin/dbus-launch"}) {
            if (!fs::exists(needed))
                GTEST_SKIP() << needed << " is missing; scripts/ensure-deps.sh installs it";
        }
        if (getuid() == 0 && (!fs::exists("/usr/bin/setpriv") || !fs::exists("/usr/bin/unshare"))) {
            GTEST_SKIP()
                << "running as root without setpriv and unshare, which mozc needs to run as another user";
        }
        // A fresh home each run, since mozc learns.
        std::string homePattern = (fs::temp_directory_path() / "mirunea_input_method_XXXXXX").string();
        ASSERT_NE(mkdtemp(homePattern.data()), nullptr);
        home = homePattern;
    }
    void TearDown() override {
        if (!home.empty()) fs::remove_all(home);
    }

    // What the probe printed. It and the script are copied into the home so that the unprivileged user
    // can reach them wherever the build lies.
    std::string outputOfProbe(const char* probe) {
        fs::copy_file(probe, home / "probe");
        fs::copy_file(WITH_INPUT_METHOD, home / "with_input_method.sh");
        fs::create_directories(home / "runtime");
        fs::permissions(home / "runtime", fs::perms::owner_all);
        // Typed as our users type: in a Japanese locale.
        std::string environment = "LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 HOME=" + quoted(home.string()) +
                                  " XDG_RUNTIME_DIR=" + quoted((home / "runtime").string());
        if (const char* authority = std::getenv("XAUTHORITY");
            authority != nullptr && fs::exists(authority)) {
            fs::copy_file(authority, home / ".Xauthority");
            environment += " XAUTHORITY=" + quoted((home / ".Xauthority").string());
        }
        std::string command;
        if (getuid() == 0) {
            if (std::system(("chown -R " + std::string(inputMethodUser) + ":" + inputMethodUser + " " +
                             quoted(home.string()))
                                .c_str()) != 0)
                return "could not hand the home to the input method's user";
            command = std::string("unshare --pid --fork --kill-child --mount-proc setpriv --reuid=") +
                      inputMethodUser + " --regid=" + inputMethodUser + " --clear-groups ";
        }
        command += "env " + environment + " timeout 90 " + quoted((home / "with_input_method.sh").string()) +
                   " " + quoted((home / "probe").string());
        return outputOf(command);
    }

    fs::path home;
};

// The probe types "nihongo", Space, Return into the editor and into the address box and reports what they
// hold.
TEST_F(InputMethod, JapaneseArrivesOnceInEditorAndAddressBoxWithThePreEditAtTheCaret) {
    const std::string output = outputOfProbe(INPUT_METHOD_PROBE);
    EXPECT_NE(output.find("editor: 日本語\n"), std::string::npos) << output;
    EXPECT_NE(output.find("address: 日本語\n"), std::string::npos) << output;
    EXPECT_NE(output.find("pre-edit at caret: yes\n"), std::string::npos) << output;
}

// Recording keys in the page while Japanese is typed into a field: the committed text is one visit's
// typing, the keys that composed and committed it are no keys of the script, and the text itself goes
// nowhere but into the page. The input method keeps what it learns in its own folders.
TEST_F(InputMethod, JapaneseTypedWhileRecordingCountsOnceAsTyping) {
    const std::string output = outputOfProbe(KEY_RECORDING_INPUT_METHOD_PROBE);
    EXPECT_NE(output.find("recording: yes\n"), std::string::npos) << output;
    // Without the input method the letters themselves would reach the field.
    EXPECT_NE(output.find("field: 日本語\n"), std::string::npos) << output;
    EXPECT_NE(output.find("script: Tab[1]|Tai-ID|Tab[1]|\n"), std::string::npos) << output;
    // Not a word of the keys that composed the text, nor of the text.
    EXPECT_NE(output.find("bar: \n"), std::string::npos) << output;
    for (const auto& entry : fs::recursive_directory_iterator(home)) {
        const std::string path = entry.path().string();
        if (!entry.is_regular_file() || path.find("mozc") != std::string::npos) continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        EXPECT_EQ(bytes.str().find("日本語"), std::string::npos) << path;
    }
}

}  // namespace
