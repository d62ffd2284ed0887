/*
 * Loads and saves script files, turning the file layer's result codes into exceptions with
 * Japanese messages. Loading reads the whole file under a size limit and passes its bytes to
 * scriptFromFileBytes; saving lets scriptToSave produce the bytes, then replaceContent put them on
 * disk. Failures the file layer reports leave through refuseLoad or refuseSave, which always
 * throw.
 */
#include "core/script_file/script_file.h"

#include "core/errors/exceptions.h"
#include "core/file_system/file_system.h"
#include "core/script_file/readable_path.h"

namespace mirunea {

namespace {

const std::string writeError = "ストリームへの書き込みエラー";

[[noreturn]] void refuseLoad(file_system::ReadResult result, const std::filesystem::path& path) {
    const std::string file = "ファイル " + readablePath(path);
    switch (result) {
        case file_system::ReadResult::NotOrdinaryFile:
            throw EFOpenError(file + " は通常のファイルではないため、開けません");
        case file_system::ReadResult::TooLarge:
            throw editorCapacityExceeded();
        case file_system::ReadResult::ChangedWhileReading:
            throw Exception(file + " は読み込み中に大きさが変わったため、読み込めません");
        case file_system::ReadResult::ReadFailed:
            throw Exception(file + " を読み込めません");
        // Takes every result not named above, even Read, so the caller must rule out success
        // first.
        default:
            throw EFOpenError(file + " は開けません");
    }
}

[[noreturn]] void refuseSave(const file_system::Replacement& replacement, const std::filesystem::path& path) {
    switch (replacement.result) {
        case file_system::ReplaceResult::NoRoom:
            throw EWriteError(writeError + "：空きが足りないため、ファイル " + readablePath(path) +
                              " は元のままです");
        case file_system::ReplaceResult::WriteFailed:
            // An empty path means there is no kept copy to point to, as when the old content was
            // written back.
            if (replacement.oldContentKeptAt.empty()) throw EWriteError(writeError);
            throw EWriteError(writeError + "：ファイル " + readablePath(path) + " の元の内容は " +
                              readablePath(replacement.oldContentKeptAt) + " に残してあります");
        default:
            throw EFCreateError("ファイル " + readablePath(path) + " を作成できません");
    }
}

}  // namespace

LoadedScript loadScript(const std::filesystem::path& path, std::size_t maximumSize) {
    file_system::WholeFile file = file_system::readWholeFile(path, maximumSize);
    if (file.result != file_system::ReadResult::Read) refuseLoad(file.result, path);
    return scriptFromFileBytes(std::move(file.bytes));
}

LoadedScript saveScript(const std::filesystem::path& path, std::string_view text,
                        const LoadedScript* loaded) {
    // Comes before the file is touched: text that cannot be encoded throws here, with the old file
    // still whole.
    LoadedScript saved = scriptToSave(text, loaded);
    const file_system::Replacement replacement = file_system::replaceContent(path, saved.bytes);
    if (replacement.result != file_system::ReplaceResult::Replaced) refuseSave(replacement, path);
    // Holds the bytes and forms just written, so it can serve as `loaded` for the next save.
    return saved;
}

}  // namespace mirunea
