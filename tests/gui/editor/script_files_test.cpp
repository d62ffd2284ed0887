
/*
 * Saves and loads the memo's text through real file dialogs, then compares the bytes on disk, the
 * memo and the recorded message boxes. A test builds an answer with saveAs() or open() and hands
 * it to save() or load(). These click a button while a FileChooserDriver answers the dialog from
 * its timer, and return what the dialog offered before the driver touched it. What a dialog
 * remembers therefore shows in the offer of the following call, so the order of calls within a
 * test matters.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/gui/dialog_recorder.h"
#include "tests/gui/file_chooser_driver.h"
#include "tests/gui/gui_test_support.h"

namespace {

namespace fs = std::filesystem;

// A missing file gives an empty string, just like an empty file, so a test that expects no bytes
// needs another check.
std::string readBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    // The temporary stream is closed at the end of the statement, so the bytes are on disk before
    // a dialog or the program looks for them.
    std::ofstream(path, std::ios::binary) << bytes;
}

class ScriptFilesTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        folder = fs::path(testing::TempDir()) / "script_files_test";
        // Clears what an interrupted run may have left; a folder that does not exist is no error
        // here.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        fs::remove_all(folder);
    }

    // Runs a command whose file dialog the driver answers, and checks that the dialog did come up.
    FileChooserDriver::Offer runWithDialog(const std::function<void()>& command,
                                           FileChooserDriver::Answer answer) {
        // The driver must exist before the command runs: the command does not return until its
        // dialog closes, and the driver's timer ticks inside the dialog's own event loop.
        FileChooserDriver driver(std::move(answer));
        command();
        // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(driver.answered()) << "no file dialog came up";
        return driver.offered();
    }
    FileChooserDriver::Offer save(FileChooserDriver::Answer answer) {
        return runWithDialog([this] { click("Button3"); }, std::move(answer));
    }
    FileChooserDriver::Offer load(FileChooserDriver::Answer answer) {
        return runWithDialog([this] { click("Button5"); }, std::move(answer));
    }
    // Leaves `file` unset, so the driver fills in the name without waiting for a selection.
    FileChooserDriver::Answer saveAs(const std::string& typedName) {
        FileChooserDriver::Answer answer;
        answer.folder = folder;
        answer.typedName = typedName;
        return answer;
    }
    // With `file` set, the driver holds back its accept until the chooser reports this path, for
    // at most 50 ticks of 100 ms, about five seconds.
    FileChooserDriver::Answer open(const fs::path& file) {
        FileChooserDriver::Answer answer;
        answer.file = file;
        return answer;
    }

    fs::path folder;
};

TEST_F(ScriptFilesTest, SavesThePaletteScriptAsShiftJisWithCrLfAndAddsTxt) {
    // The order of the clicks is the order in the file: Button1 gives the first four lines,
    // Button6 the closing "Tab[*]".
    click("Button1");
    click("Button6");
    save(saveAs("script"));

    const std::string bytes = readBytes(folder / "script.txt");
    // The last byte is written \x42 because a plain B is a hex digit and would be read as part of
    // the escape before it.
    const std::string header3 =
        "#\x90V\x8BK\x92\xC7\x89\xC1\x82\xB3\x82\xEA\x82\xBD"
        "plugin\x82\xC5\x82\xB7\x81\x42";
    const std::string header4 =
        "#        made by ???  \x8D\xC5\x8FI\x8DX\x90V\x81\x40"
        "2002/\?\?/\?\?";
    // Checks the literals themselves. Here 1 for "#", 7 two-byte characters, 6 letters and 3 more
    // two-byte characters make 1 + 14 + 6 + 6 = 27.
    EXPECT_EQ(header3.size(), 27u);
    EXPECT_EQ(header4.size(), 42u);
    EXPECT_EQ(bytes,
              "www.example.com,15M,\x81\x9D,\x81\x7E,Browser\r\n"
              "ftp.example.com,http://www.example.com/USER-ID,post,USER-ID,USER-PASS,\r\n" +
                  header3 + "\r\n" + header4 + "\r\nTab[*]\r\n");

    // The next save offers the file just chosen.
    const auto offer = save(saveAs("again"));
    EXPECT_EQ(offer.filename, "script.txt");
    EXPECT_EQ(fs::path(offer.folder), folder);
}

TEST_F(ScriptFilesTest, SavingReplacesAnExistingFileWithoutAQuestion) {
    // Longer than the new text on purpose: a write that did not truncate the file would leave "abc
    // content".
    writeBytes(folder / "old.txt", "old content");
    memo().ChangeValue("abc");
    DialogRecorder recorder;
    save(saveAs("old.txt"));
    EXPECT_TRUE(recorder.messageBoxes.empty());
    EXPECT_EQ(readBytes(folder / "old.txt"), "abc");

    memo().Clear();
    save(saveAs("old.txt"));
    // file_size() throws if the file is missing, whereas readBytes() would return the same empty
    // string.
    EXPECT_EQ(fs::file_size(folder / "old.txt"), 0u);
}

TEST_F(ScriptFilesTest, PastedCarriageReturnsAreSavedAsTheLineBreaksTheyShow) {
    // Three kinds of break, \r\n, \r and \n, must each come out as one \r\n, without doubling the
    // pair that is already complete.
    memo().ChangeValue("a\r\nb\rc\n");
    save(saveAs("pasted.txt"));
    EXPECT_EQ(readBytes(folder / "pasted.txt"), "a\r\nb\r\nc\r\n");
}

TEST_F(ScriptFilesTest, LoadingNormalisesLineBreaksAndEqualTextChangesNothing) {
    // "\r\r\n" is a lone \r followed by a \r\n, so it makes two breaks and leaves an empty line
    // between c and d.
    writeBytes(folder / "mixed.txt", "a\nb\rc\r\r\nd");
    load(open(folder / "mixed.txt"));
    EXPECT_EQ(withCrLf(memo().GetValue()), "a\r\nb\r\nc\r\n\r\nd");

    // The selection serves as a marker: setting the memo's text again would lose it, even if the
    // text were equal.
    memo().SetSelection(2, 5);
    load(open(folder / "mixed.txt"));
    long from = 0, to = 0;
    memo().GetSelection(&from, &to);
    EXPECT_EQ(from, 2);
    EXPECT_EQ(to, 5);

    save(saveAs("normalised.txt"));
    EXPECT_EQ(readBytes(folder / "normalised.txt"), "a\r\nb\r\nc\r\n\r\nd");
}

TEST_F(ScriptFilesTest, BytesWithoutACharacterSurviveTheEditorAndAnEdit) {
    // An undefined byte, a lead byte before a line feed, a lone lead byte before ASCII, and "Ⅰ" in its
    // IBM extension form, which is not the one Windows writes.
    const std::string original =
        "\x80 \xA0\r\n\x82\nX\x81"
        "A\r\n\xFA\x4A\r\n";
    writeBytes(folder / "odd.txt", original);
    load(open(folder / "odd.txt"));
    // Appends a line, so the odd bytes have to survive a real change of the text and not just a
    // load and save.
    click("Button6");
    save(saveAs("odd.txt"));
    EXPECT_EQ(readBytes(folder / "odd.txt"), original + "Tab[*]\r\n");
}

TEST_F(ScriptFilesTest, DialogsRememberTheirOwnPathAndFilter) {
    writeBytes(folder / "first.txt", "1");
    FileChooserDriver::Answer allFiles = open(folder / "first.txt");
    // Filters count from 0, so this picks the second. The driver notes the offered filter before
    // it switches, which is why the first offer still names the text filter.
    allFiles.filterIndex = 1;
    const auto firstOffer = load(allFiles);
    EXPECT_EQ(firstOffer.filterName, "テキストファイル(*.txt)");

    const auto secondOffer = load(open(folder / "first.txt"));
    EXPECT_EQ(secondOffer.filterName, "ALL(*.*)");
    EXPECT_EQ(secondOffer.filename, (folder / "first.txt").string());

    // The load dialog now remembers "ALL(*.*)"; the save dialog must not take that over.
    const auto saveOffer = save(saveAs("other.txt"));
    EXPECT_EQ(saveOffer.filterName, "テキストファイル(*.txt)");
}

TEST_F(ScriptFilesTest, FailuresAreReportedAndChangeNothing) {
    writeBytes(folder / "vanishing.txt", "x");
    memo().ChangeValue("unchanged");
    DialogRecorder recorder;
    FileChooserDriver::Answer vanishing = open(folder / "vanishing.txt");
    // Runs once the chooser has had time to select the file, so the dialog accepts a path that is
    // gone when the program opens it.
    vanishing.beforeAccepting = [&] { fs::remove(folder / "vanishing.txt"); };
    load(vanishing);

    // A folder where no one, not even root, can create a file.
    FileChooserDriver::Answer intoProc = saveAs("x.txt");
    intoProc.folder = "/proc";
    save(intoProc);

    memo().ChangeValue(wxString::FromUTF8("絵文字 \U0001F600"));
    save(saveAs("emoji.txt"));

    // Must stop the test on a wrong count, since the lines below index the boxes in the order of
    // the three failures.
    ASSERT_EQ(recorder.messageBoxes.size(), 3u);
    EXPECT_EQ(recorder.messageBoxes[0].message,
              "ファイル " + (folder / "vanishing.txt").string() + " は開けません.");
    EXPECT_EQ(recorder.messageBoxes[1].message, "ファイル /proc/x.txt を作成できません.");
    EXPECT_NE(recorder.messageBoxes[2].message.find("U+1F600"), std::string::npos)
        << recorder.messageBoxes[2].message;
    // Text that cannot be encoded must not leave an empty or partial file behind.
    EXPECT_FALSE(fs::exists(folder / "emoji.txt"));
    for (const auto& box : recorder.messageBoxes) EXPECT_TRUE(box.style & wxICON_ERROR) << box.message;
}

// Names from Windows archives and old disks are Shift-JIS bytes, which are not UTF-8.
TEST_F(ScriptFilesTest, FoldersAndFilesNamedInOtherEncodingsAreSavedAndLoadedThere) {
    const fs::path oddFolder = folder / "dir\xff";
    fs::create_directory(oddFolder);
    memo().ChangeValue("Tab[*]\n");
    FileChooserDriver::Answer typed = saveAs("ok");
    typed.folder = oddFolder;
    typed.typeOnKeyboard = true;
    save(typed);
    EXPECT_EQ(readBytes(oddFolder / "ok.txt"), "Tab[*]\r\n");
    // If the folder's name were lost in a conversion to text, the path would be empty and the
    // added extension alone would name a file here.
    EXPECT_FALSE(fs::exists(".txt")) << "saved in the working folder";
    // This saves to the plain folder; the offer still shows the odd folder of the save before.
    const auto offer = save(saveAs("again.txt"));
    EXPECT_EQ(offer.folder, oddFolder.string());

    const fs::path oddFile = folder / "bad\xff\x82\xA0name.txt";
    writeBytes(oddFile, "wait[3]\r\n");
    // The text files' filter hides the name (the dialog shows it as not ending in ".txt") and drops
    // itself to show the selection.
    load(open(oddFile));
    EXPECT_EQ(memo().GetValue(), "wait[3]\n");
    FileChooserDriver::Answer allFiles = open(oddFile);
    allFiles.filterIndex = 1;
    load(allFiles);
    // The offer comes from the load just above, so the remembered path must have kept its raw
    // bytes.
    EXPECT_EQ(load(open(oddFile)).filename, oddFile.string());

    // The name is shown with the bytes that are not UTF-8 escaped, not as an empty or other path.
    DialogRecorder recorder;
    FileChooserDriver::Answer vanishing = open(oddFile);
    vanishing.beforeAccepting = [&] { fs::remove(oddFile); };
    load(vanishing);
    ASSERT_EQ(recorder.messageBoxes.size(), 1u);
    EXPECT_EQ(recorder.messageBoxes[0].message,
              "ファイル " + folder.string() + "/bad\\xFF\\x82\\xA0name.txt は開けません.");
}

TEST_F(ScriptFilesTest, NulEndsWhatIsLoadedAndTheUserIsTold) {
    // The length is given because a string built from the literal alone would end at the NUL and
    // the file would hold just "abc".
    writeBytes(folder / "nul.txt", std::string("abc\0def", 7));
    DialogRecorder recorder;
    load(open(folder / "nul.txt"));
    EXPECT_EQ(memo().GetValue(), "abc");
    ASSERT_EQ(recorder.messageBoxes.size(), 1u);
    EXPECT_NE(recorder.messageBoxes[0].message.find((folder / "nul.txt").string()), std::string::npos);
    // The NUL is at offset 3, after the three characters kept. The spaces keep a 3 inside the path
    // or another number from matching.
    EXPECT_NE(recorder.messageBoxes[0].message.find(" 3 "), std::string::npos)
        << recorder.messageBoxes[0].message;
    EXPECT_TRUE(recorder.messageBoxes[0].style & wxICON_WARNING);
}

// What a user meets in the dialogs themselves, checked in the user's language too.
class ScriptFileDialogsTest : public ScriptFilesTest {};

TEST_F(ScriptFileDialogsTest, EachDialogHasTheSystemsTitleForItsPurpose) {
    writeBytes(folder / "a.txt", "a");
    // The expected language follows the locale variables of the run, so the same test serves both.
    EXPECT_EQ(load(open(folder / "a.txt")).title, japaneseLocale() ? "開く" : "Open");
    EXPECT_EQ(save(saveAs("b.txt")).title, japaneseLocale() ? "名前を付けて保存" : "Save As");
}

TEST_F(ScriptFileDialogsTest, EnterOnANameInAMissingFolderReportsThatTheFileCannotBeCreated) {
    // Has the same file name as the one typed below, so a save that dropped the "missing/" part
    // would overwrite it and be noticed.
    writeBytes(folder / "x.txt", "kept");
    memo().ChangeValue("new text");
    DialogRecorder recorder;
    FileChooserDriver::Answer typed = saveAs("missing/x.txt");
    typed.typeOnKeyboard = true;
    // Takes effect only together with typeOnKeyboard, because the driver reaches its Enter step
    // from the typing step. If the dialog stays open after Enter, the driver cancels it later and
    // no message box is recorded.
    typed.pressEnter = true;
    save(typed);

    ASSERT_EQ(recorder.messageBoxes.size(), 1u);
    EXPECT_EQ(recorder.messageBoxes[0].message,
              "ファイル " + (folder / "missing/x.txt").string() + " を作成できません.");
    EXPECT_TRUE(recorder.messageBoxes[0].style & wxICON_ERROR);
    EXPECT_EQ(readBytes(folder / "x.txt"), "kept");
    EXPECT_FALSE(fs::exists(folder / "missing"));
    EXPECT_EQ(memo().GetValue(), "new text");
}

}  // namespace
