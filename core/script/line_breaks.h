#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mirunea {

// Makes every line break of cp932 file bytes a CR LF: a lone CR and a lone LF each become CR LF.
// The byte after a lead byte (0x81-0x9F, 0xE0-0xFC) belongs to that character and is never a break.
// Returns nothing when the bytes already need no change, so the usual file is not copied.
std::optional<std::string> normalisedLineBreaks(std::string_view bytes);

// Editor text with every line break a single LF. Pasted text can bring CR LF or lone CR into the editor,
// which shows each as one line break; that is what the user sees, and what is saved.
std::string withEditorLineBreaks(std::string_view text);

}  // namespace mirunea
