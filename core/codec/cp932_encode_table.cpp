/*
 * Inverts the cp932 decoding tables into one array indexed by code point, built on the first call
 * of encodeTable and shared by all later ones.
 */
#include "core/codec/cp932_encode_table.h"

#include <memory>

#include "core/codec/cp932_tables.h"

namespace mirunea::cp932 {

namespace {

std::unique_ptr<EncodeTable> buildEncodeTable() {
    auto table = std::make_unique<EncodeTable>();
    table->formOf.fill(noForm);
    for (unsigned byte = 0; byte < 0x100; ++byte) {
        const std::uint16_t unicode = singleByteToUnicode[byte];
        if (unicode != noCharacter) table->formOf[unicode] = static_cast<std::uint16_t>(byte);
    }
    for (unsigned lead = 0x81; lead < 0x100; ++lead) {
        if (!isLeadByte(static_cast<unsigned char>(lead))) continue;
        for (unsigned trail = firstTrailByte; trail < 0x100; ++trail) {
            const std::uint16_t unicode =
                doubleByteToUnicode[leadRow(static_cast<unsigned char>(lead)) * trailBytesPerLead + trail -
                                    firstTrailByte];
            if (unicode == noCharacter) continue;
            // The first form met is kept and later ones only set the flag. This relies on the
            // whole array having been filled with noForm beforehand.
            if (table->formOf[unicode] == noForm) {
                table->formOf[unicode] = static_cast<std::uint16_t>(lead << 8 | trail);
            } else {
                table->hasSeveralForms.set(unicode);
            }
        }
    }
    // Has to run last, so that these choices replace whichever form the scan happened to meet
    // first.
    for (const auto& choice : windowsForms) table->formOf[choice.unicode] = choice.form;
    return table;
}

}  // namespace

const EncodeTable& encodeTable() {
    static const std::unique_ptr<EncodeTable> table = buildEncodeTable();
    return *table;
}

}  // namespace mirunea::cp932
