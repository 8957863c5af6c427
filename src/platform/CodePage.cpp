/*
 * Converts text between GB18030, UTF-16LE and UTF-8 through iconv. A scoped Converter owns each
 * descriptor, and convert feeds the input through a fixed buffer, substituting for bad input. The
 * public functions pair it with byte packing for UTF-16 and a replacement character in the target
 * encoding.
 */
#include "platform/CodePage.h"

#include <cerrno>
#include <iconv.h>

namespace vocafen::platform {
namespace {

// One iconv conversion descriptor, closed when it goes out of scope.
class Converter {
public:
    Converter(const char* to, const char* from) : descriptor_(iconv_open(to, from)) {}
    ~Converter() {
        if (valid())
            iconv_close(descriptor_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // iconv_open reports failure with (iconv_t)-1, so only a descriptor that opened is closed.
    bool valid() const { return descriptor_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return descriptor_; }

private:
    iconv_t descriptor_;
};

// Converts `input` from one encoding to another. An invalid or truncated input
// sequence of `unitSize` bytes is replaced by `substitute` (already in the
// target encoding) and the conversion goes on after it.
std::string convert(const char* to, const char* from, std::string_view input, std::size_t unitSize,
                    std::string_view substitute) {
    std::string output;
    if (input.empty())
        return output;
    Converter converter(to, from);
    if (!converter.valid())
        return output;

    // iconv takes a non-const input pointer but only advances it.
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char buffer[4096];
    while (inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(converter.get(), &in, &inLeft, &out, &outLeft);
        // Whatever was converted before a stop is kept. On E2BIG the full buffer has just been
        // appended, so the next pass continues with an empty one.
        output.append(buffer, static_cast<std::size_t>(out - buffer));
        if (result != static_cast<std::size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        // EILSEQ or EINVAL: skip one bad unit and mark it.
        output.append(substitute);
        // At most one unit is skipped, so a truncated sequence at the end is replaced once and
        // ends the loop. The reset after it discards any partial shift state.
        const std::size_t skip = inLeft < unitSize ? inLeft : unitSize;
        in += skip;
        inLeft -= skip;
        iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);
    }
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    // A final call with no input writes any closing shift sequence the target needs.
    iconv(converter.get(), nullptr, nullptr, &out, &outLeft);
    output.append(buffer, static_cast<std::size_t>(out - buffer));
    return output;
}

constexpr char kAnsi[] = "GB18030";
constexpr char kUtf16[] = "UTF-16LE";
constexpr char kUtf8[] = "UTF-8";

std::u16string bytesToUtf16(const std::string& bytes) {
    // An odd trailing byte is dropped; each pair is read as a little-endian code unit.
    std::u16string text(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto low = static_cast<unsigned char>(bytes[2 * i]);
        const auto high = static_cast<unsigned char>(bytes[2 * i + 1]);
        text[i] = static_cast<char16_t>(low | (high << 8));
    }
    return text;
}

std::string utf16ToBytes(std::u16string_view text) {
    std::string bytes(text.size() * 2, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    return bytes;
}

const std::string kUtf16Replacement("\xFD\xFF", 2);     // U+FFFD, little-endian
const std::string kUtf8Replacement("\xEF\xBF\xBD");     // U+FFFD
const std::string kAnsiReplacement("\x84\x31\xA4\x37"); // U+FFFD in GB18030

} // namespace

std::u16string ansiToUtf16(std::string_view ansi) {
    // Byte-based sources skip one byte per bad sequence, while UTF-16 sources skip one two-byte
    // code unit.
    return bytesToUtf16(convert(kUtf16, kAnsi, ansi, 1, kUtf16Replacement));
}

AnsiText utf16ToAnsi(std::u16string_view utf16) {
    return convert(kAnsi, kUtf16, utf16ToBytes(utf16), 2, kAnsiReplacement);
}

std::string utf16ToUtf8(std::u16string_view utf16) {
    return convert(kUtf8, kUtf16, utf16ToBytes(utf16), 2, kUtf8Replacement);
}

std::u16string utf8ToUtf16(std::string_view utf8) {
    return bytesToUtf16(convert(kUtf16, kUtf8, utf8, 1, kUtf16Replacement));
}

AnsiText utf8ToAnsi(std::string_view utf8) {
    return convert(kAnsi, kUtf8, utf8, 1, kAnsiReplacement);
}

std::string ansiToUtf8(std::string_view ansi) {
    return convert(kUtf8, kAnsi, ansi, 1, kUtf8Replacement);
}

} // namespace vocafen::platform
