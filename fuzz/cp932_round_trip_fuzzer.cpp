// Any file without NUL must come back byte for byte from load (normalise, decode) and save (encode).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/codec/cp932_codec.h"
#include "core/errors/exceptions.h"
#include "core/script/line_breaks.h"
#include "core/script/script_text.h"

namespace {

void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "round trip broken: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (input.find('\0') != std::string_view::npos) return 0;

    const auto normalisedCopy = mirunea::normalisedLineBreaks(input);
    const std::string_view normalised = normalisedCopy ? *normalisedCopy : input;
    require(!mirunea::normalisedLineBreaks(normalised), "normalising twice changes the bytes again");

    const mirunea::DecodedText decoded = mirunea::decodeCp932(normalised);
    const mirunea::LoadedScript loaded = mirunea::scriptFromFileBytes(std::string(input));
    require(loaded.text == decoded.text, "loading decodes like the codec");
    require(mirunea::scriptToSave(loaded.text, &loaded).bytes == normalised,
            "unchanged text saves the loaded bytes");
    // Lines the user did not touch keep their bytes, whatever forms they use: here, all of the file's.
    require(mirunea::scriptToSave("Tab[*]\n" + loaded.text, &loaded).bytes ==
                "Tab[*]\r\n" + std::string(normalised),
            "a line put before the loaded text keeps the loaded bytes");
    try {
        require(mirunea::scriptToSave(loaded.text + "x", &loaded).bytes == std::string(normalised) + "x",
                "a character added at the end keeps the loaded bytes");
    } catch (const mirunea::Exception&) {
        // Refused: the file ends in a byte that "x" would complete to another character.
    }
    // A file using two forms of one character can only be reproduced from its loaded bytes.
    if (decoded.forms.mixed) return 0;

    require(mirunea::encodeCp932(decoded.text, decoded.forms) == normalised,
            "encode(decode(normalise(x))) == normalise(x)");
    // As if the text had been edited back to what was loaded: encoded again, and the save check passes.
    const mirunea::LoadedScript formsOnly{.text = {}, .forms = loaded.forms, .bytes = {}, .nulOffset = {}};
    require(mirunea::scriptToSave(loaded.text, &formsOnly).bytes == normalised, "encoding an edited text");
    return 0;
}
