/*
 * Encodes bytes as Base64 three at a time: each group of up to three bytes forms a 24-bit value,
 * read as four 6-bit indices into the alphabet.
 */
#include "http/Base64.h"

namespace vocafen {

AnsiText base64Encode(const ByteBuffer& bytes) {
    static constexpr char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    AnsiText text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t index = 0; index < bytes.size(); index += 3) {
        std::size_t remaining = bytes.size() - index;
        std::uint32_t group = std::uint32_t{bytes[index]} << 16;
        if (remaining > 1)
            group |= std::uint32_t{bytes[index + 1]} << 8;
        if (remaining > 2)
            group |= bytes[index + 2];
        text += alphabet[(group >> 18) & 0x3F];
        text += alphabet[(group >> 12) & 0x3F];
        // A short final group is padded with "=": one leftover byte gives two characters and "==",
        // two leftover bytes give three characters and "=".
        text += remaining > 1 ? alphabet[(group >> 6) & 0x3F] : '=';
        text += remaining > 2 ? alphabet[group & 0x3F] : '=';
    }
    return text;
}

} // namespace vocafen
