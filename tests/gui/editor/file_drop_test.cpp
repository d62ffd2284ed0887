// Drags from another program onto the script editor with the real mouse, as a user drags a file from a
// file manager or text from a browser.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/gui/dialog_recorder.h"
#include "tests/gui/gui_test_support.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string fileUri(const fs::path& path) {
    return "file://" + path.string();
}

// The drag-source program, its window up at the screen's top-left corner.
class DragSource {
public:
    DragSource(const fs::path& readyFile, std::vector<std::string> arguments) : readyFile_(readyFile) {
        fs::remove(readyFile_);
        arguments.insert(arguments.begin(), {DRAG_SOURCE_PROBE, readyFile_.string()});
        std::vector<char*> argv;
        for (auto& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, DRAG_SOURCE_PROBE, nullptr, nullptr, argv.data(), environ) != 0) pid_ = 0;
        waitFor([&] { return fs::exists(readyFile_) && fs::file_size(readyFile_) > 0; }, 20s);
        std::ifstream(readyFile_) >> centre_.x >> centre_.y;
        // The window manager may still be settling the new window's frame.
        pumpEvents(300ms);
    }
    ~DragSource() {
        if (pid_ != 0) kill(pid_, SIGTERM), waitpid(pid_, nullptr, 0);
        fs::remove(readyFile_);
    }
    bool shown() const { return centre_.x > 0; }
    wxPoint centre() const { return centre_; }

private:
    fs::path readyFile_;
    pid_t pid_ = 0;
    wxPoint centre_{0, 0};
};

class FileDropTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        folder = fs::path(testing::TempDir()) / "file_drop_test";
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        fs::remove_all(folder);
    }

    // Presses the mouse on the source's window and moves it in steps onto the editor, where it lets go.
    void dragOntoEditor(const std::vector<std::string>& sourceArguments) {
        DragSource source(folder / "ready", sourceArguments);
        ASSERT_TRUE(source.shown()) << "the drag source did not come up";
        wxUIActionSimulator mouse;
        const wxPoint from = source.centre();
        const wxPoint to = memo().GetScreenRect().GetPosition() + wxPoint(40, 60);
        mouse.MouseMove(from);
        pumpEvents(200ms);
        mouse.MouseDown();
        pumpEvents(200ms);
        constexpr int steps = 20;
        for (int step = 1; step <= steps; ++step) {
            mouse.MouseMove(from + (to - from) * step / steps);
            pumpEvents(50ms);
        }
        pumpEvents(300ms);
        mouse.MouseUp();
        pumpEvents(1s);
    }

    fs::path folder;
};

TEST_F(FileDropTest, ADroppedFileIsLoadedAsTheLoadButtonLoadsIt) {
    // Line breaks and Shift-JIS as the load command reads them.
    std::ofstream(folder / "dropped.txt", std::ios::binary) << "Tab[*]\n\x83X\x83N\x83\x8A\x83v\x83g\r\n";
    memo().ChangeValue("old");
    dragOntoEditor({"files", fileUri(folder / "dropped.txt")});
    EXPECT_TRUE(waitFor([&] { return memo().GetValue() != "old"; }, 10s));
    EXPECT_EQ(memo().GetValue().utf8_string(), "Tab[*]\nスクリプト\n");

    // A source that offers nothing but the list of files.
    std::ofstream(folder / "only_list.txt", std::ios::binary) << "wait[3]\r\n";
    dragOntoEditor({"uri-list", fileUri(folder / "only_list.txt")});
    EXPECT_TRUE(waitFor([&] { return memo().GetValue() == "wait[3]\n"; }, 10s)) << memo().GetValue();
}

TEST_F(FileDropTest, DropsThatCannotBeLoadedAreReportedAndChangeNothing) {
    memo().ChangeValue("kept");
    std::ofstream(folder / "a.txt") << "a";
    std::ofstream(folder / "b.txt") << "b";
    DialogRecorder recorder;
    dragOntoEditor({"files", fileUri(folder / "a.txt"), fileUri(folder / "b.txt")});
    dragOntoEditor({"files", fileUri(folder / "gone.txt")});
    ASSERT_TRUE(waitFor([&] { return recorder.messageBoxes.size() == 2; }, 10s));
    EXPECT_EQ(recorder.messageBoxes[0].message,
              "ドロップされたファイルは 2 個です。読み込めるファイルは一度に一つだけです.");
    EXPECT_EQ(recorder.messageBoxes[1].message,
              "ファイル " + (folder / "gone.txt").string() + " は開けません.");
    EXPECT_EQ(memo().GetValue(), "kept");
}

TEST_F(FileDropTest, DroppedTextIsInsertedAsText) {
    memo().ChangeValue("");
    dragOntoEditor({"text", "Tai-Open=https://example.com/"});
    EXPECT_TRUE(waitFor([&] { return !memo().GetValue().empty(); }, 10s));
    EXPECT_EQ(memo().GetValue(), "Tai-Open=https://example.com/");

    // A link from a browser comes as an address, which is text too.
    memo().ChangeValue("");
    dragOntoEditor({"files", "https://example.com/page"});
    EXPECT_TRUE(waitFor([&] { return !memo().GetValue().empty(); }, 10s));
    EXPECT_EQ(memo().GetValue(), "https://example.com/page");
}

}  // namespace
