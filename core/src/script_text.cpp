#include "mirunea/script_text.h"

#include <algorithm>

#include "mirunea/exceptions.h"
#include "mirunea/line_breaks.h"

namespace mirunea {

namespace {

std::size_t lineOfOffset(std::string_view text, std::size_t offset) {
    return 1 +
           static_cast<std::size_t>(std::count(text.begin(), text.begin() + std::ptrdiff_t(offset), '\n'));
}

// Editing can put a character after an escaped byte so that the two bytes make another character
// (an escaped 0x82 followed by "`" is saved as 0x82 0x60, which is "Ａ"); saving that would change the text.
LoadedScript requireLoadsBackAs(std::string bytes, std::string_view text) {
    LoadedScript reloaded = scriptFromFileBytes(std::move(bytes));
    if (reloaded.text == text) return reloaded;
    const auto difference = std::ranges::mismatch(reloaded.text, text);
    const auto offset = static_cast<std::size_t>(difference.in2 - text.begin());
    throw Exception(std::to_string(lineOfOffset(text, offset)) +
                    " 行目の文字はシフトJISで保存すると読み込み時に別の文字に変わるため、保存できません");
}

}  // namespace

LoadedScript scriptFromFileBytes(std::string fileBytes) {
    LoadedScript script;
    if (const auto nul = fileBytes.find('\0'); nul != std::string::npos) {
        script.nulOffset = nul;
        fileBytes.resize(nul);
    }
    if (auto normalised = normalisedLineBreaks(fileBytes)) fileBytes = std::move(*normalised);
    DecodedText decoded = decodeCp932(fileBytes);
    script.text = std::move(decoded.text);
    script.forms = std::move(decoded.forms);
    script.bytes = std::move(fileBytes);
    return script;
}

LoadedScript scriptToSave(std::string_view text, const LoadedScript* loaded) {
    if (loaded && text == loaded->text) {
        LoadedScript unchanged = *loaded;
        unchanged.nulOffset.reset();
        return unchanged;
    }
    return requireLoadsBackAs(encodeCp932(text, loaded ? loaded->forms : ByteForms{}), text);
}

}  // namespace mirunea
