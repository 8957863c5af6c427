/*
 * Reads and writes key=value entries in INI-style profile text. parseProfile splits the content
 * into Line records that keep each line's own bytes and line end, tag it as blank, comment,
 * section head or key, and link it to the section head above it. Lookups go through sameName,
 * which ignores the case of ASCII letters but compares GB18030 multi-byte characters exactly.
 * withProfileValue rebuilds the text line by line, rewriting the first matching key or inserting a
 * new one, so every other line keeps its bytes. readProfileString and writeProfileString wrap
 * these two with whole-file reading and atomic replacement.
 */
#include "platform/PrivateProfile.h"

#include "platform/Files.h"

#include <vector>

namespace vocafen::platform {
namespace {

// Every line this code adds ends in CRLF, and a parsed line that ended in CRLF records this same
// text as its end.
constexpr std::string_view kLineEnd = "\r\n";

std::string_view trimBlanks(std::string_view text) {
    // '\n' never appears here because lines are already split on it; '\r' is included so that
    // blanks around the caller's section and key arguments are dropped too.
    constexpr std::string_view kBlanks = " \t\r";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

bool isAsciiUpper(unsigned char byte) {
    return byte >= 'A' && byte <= 'Z';
}

unsigned char lowerAscii(unsigned char byte) {
    return isAsciiUpper(byte) ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

// Byte length of the GB18030 character that starts at `offset`.
std::size_t characterLength(std::string_view text, std::size_t offset) {
    const auto lead = static_cast<unsigned char>(text[offset]);
    // A lone byte is ASCII, 0x80, 0xFF, or a lead byte with nothing after it. For "\x81\x30"
    // followed by two more bytes the length is 4; with only one more byte it falls back to 2.
    if (lead < 0x81 || lead == 0xFF || offset + 1 >= text.size())
        return 1;
    const auto second = static_cast<unsigned char>(text[offset + 1]);
    if (second >= 0x30 && second <= 0x39 && offset + 3 < text.size())
        return 4;
    return 2;
}

// Names compare as Windows compares them: ASCII letters without regard to case,
// double-byte characters exactly (their second byte may look like a letter).
bool sameName(std::string_view a, std::string_view b) {
    // Character lengths are judged from `a` alone, and equal sizes keep `b[offset]` in range.
    if (a.size() != b.size())
        return false;
    std::size_t offset = 0;
    while (offset < a.size()) {
        const std::size_t length = characterLength(a, offset);
        if (length == 1) {
            if (lowerAscii(static_cast<unsigned char>(a[offset])) !=
                lowerAscii(static_cast<unsigned char>(b[offset])))
                return false;
        } else if (a.substr(offset, length) != b.substr(offset, length)) {
            return false;
        }
        offset += length;
    }
    return true;
}

enum class LineKind { Blank, Comment, Section, Key };

// One line of the file as it stands, with what it means.
struct Line {
    std::string_view text;    // without its line end
    std::string_view lineEnd; // "\r\n", "\n" or empty for a last line without one
    LineKind kind = LineKind::Blank;
    std::string_view name;       // section or key name, blanks dropped
    std::string_view value;      // key value, blanks dropped
    // One-based so that 0 can mean "no section"; a section line points to itself.
    std::size_t sectionLine = 0; // index of the section line above + 1; 0: before any section
};

Line parseLine(std::string_view text, std::string_view lineEnd) {
    Line line;
    line.text = text;
    line.lineEnd = lineEnd;
    const std::string_view content = trimBlanks(text);
    if (content.empty())
        return line;
    if (content.front() == ';') {
        line.kind = LineKind::Comment;
        return line;
    }
    if (content.front() == '[') {
        // A '[' line without ']' is not a section: it falls through and becomes a key whose name
        // starts with '['.
        const std::size_t close = content.find(']');
        if (close != std::string_view::npos) {
            line.kind = LineKind::Section;
            line.name = trimBlanks(content.substr(1, close - 1));
            return line;
        }
    }
    line.kind = LineKind::Key;
    const std::size_t equals = content.find('=');
    // Without '=', substr(0, npos) takes the whole content as the name and the value stays empty.
    line.name = trimBlanks(content.substr(0, equals));
    if (equals != std::string_view::npos)
        line.value = trimBlanks(content.substr(equals + 1));
    return line;
}

std::vector<Line> parseProfile(std::string_view content) {
    std::vector<Line> lines;
    std::size_t currentSection = 0;
    std::size_t offset = 0;
    while (offset < content.size()) {
        const std::size_t newline = content.find('\n', offset);
        std::string_view text;
        std::string_view lineEnd;
        if (newline == std::string_view::npos) {
            text = content.substr(offset);
            offset = content.size();
        } else {
            text = content.substr(offset, newline - offset);
            lineEnd = "\n";
            if (!text.empty() && text.back() == '\r') {
                text.remove_suffix(1);
                lineEnd = kLineEnd;
            }
            offset = newline + 1;
        }
        Line line = parseLine(text, lineEnd);
        // lines.size() is this line's index before the push. For example, "[a]" as the third line
        // gives 3.
        if (line.kind == LineKind::Section)
            currentSection = lines.size() + 1;
        line.sectionLine = currentSection;
        lines.push_back(line);
    }
    return lines;
}

bool inSection(const std::vector<Line>& lines, const Line& line, std::string_view section) {
    // Any section with a matching name counts, so keys in a repeated section are found too;
    // findKey returns the first one in file order.
    return line.sectionLine != 0 && sameName(lines[line.sectionLine - 1].name, section);
}

// Index of the first line holding `key` in a section named `section`.
std::optional<std::size_t> findKey(const std::vector<Line>& lines, std::string_view section,
                                   std::string_view key) {
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const Line& line = lines[index];
        if (line.kind == LineKind::Key && inSection(lines, line, section) &&
            sameName(line.name, key))
            return index;
    }
    return std::nullopt;
}

bool storableSectionName(std::string_view section) {
    // ']' would end the head early, and CR or LF would split it across lines.
    return !section.empty() && section.find_first_of("]\r\n") == std::string_view::npos;
}

bool storableKeyName(std::string_view key) {
    // A leading '[' or ';' would be read back as a section or a comment, and '=' would cut the
    // name short.
    return !key.empty() && key.front() != '[' && key.front() != ';' &&
           key.find_first_of("=\r\n") == std::string_view::npos;
}

void appendLine(std::string& out, const Line& line) {
    out.append(line.text);
    out.append(line.lineEnd);
}

} // namespace

AnsiText profileValue(std::string_view content, std::string_view section, std::string_view key) {
    const std::vector<Line> lines = parseProfile(content);
    const auto found = findKey(lines, trimBlanks(section), trimBlanks(key));
    // A missing key and an empty value both give empty text.
    return found ? AnsiText(lines[*found].value) : AnsiText();
}

std::optional<std::string> withProfileValue(std::string_view content, std::string_view section,
                                            std::string_view key, std::string_view value) {
    section = trimBlanks(section);
    key = trimBlanks(key);
    if (!storableSectionName(section) || !storableKeyName(key))
        return std::nullopt;
    // A line break would turn the rest of the value into lines of their own.
    value = value.substr(0, value.find_first_of("\r\n"));

    const std::vector<Line> lines = parseProfile(content);
    std::string out;
    // The extra 8 bytes cover "[", "]", "=" and the two added line ends.
    out.reserve(content.size() + section.size() + key.size() + value.size() + 8);

    if (const auto found = findKey(lines, section, key)) {
        for (std::size_t index = 0; index < lines.size(); ++index) {
            if (index != *found) {
                appendLine(out, lines[index]);
                continue;
            }
            // The key keeps its spelling from the file.
            out.append(lines[index].name).append("=").append(value);
            out.append(lines[index].lineEnd);
        }
        return out;
    }

    // The new key goes after the last key (or the head line) of the first
    // section of that name.
    std::optional<std::size_t> sectionIndex;
    std::optional<std::size_t> insertAfter;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const Line& line = lines[index];
        // Only the first section of the name takes the new key. insertAfter starts at its head and
        // moves to each later key that belongs to it, so blank and comment lines after the last
        // key stay below the new one.
        if (line.kind == LineKind::Section && !sectionIndex && sameName(line.name, section))
            insertAfter = sectionIndex = index;
        else if (line.kind == LineKind::Key && sectionIndex &&
                 line.sectionLine == *sectionIndex + 1)
            insertAfter = index;
    }

    const auto appendNewLine = [&](std::string_view head, std::string_view text) {
        // A last line without a line end is ended first, so that the new line does not join it.
        if (!out.empty() && out.back() != '\n')
            out.append(kLineEnd);
        out.append(head).append(text).append(kLineEnd);
    };
    for (std::size_t index = 0; index < lines.size(); ++index) {
        appendLine(out, lines[index]);
        if (insertAfter && index == *insertAfter)
            appendNewLine(key, std::string("=").append(value));
    }
    // With no section of that name, a new head and the key go at the end.
    if (!insertAfter) {
        appendNewLine("[", std::string(section).append("]"));
        appendNewLine(key, std::string("=").append(value));
    }
    return out;
}

AnsiText readProfileString(const AnsiText& path, const AnsiText& section, const AnsiText& key) {
    std::string content;
    // A missing or unreadable file reads as having no entry.
    if (!readWholeFile(path, content))
        return {};
    return profileValue(content, section, key);
}

bool writeProfileString(const AnsiText& path, const AnsiText& section, const AnsiText& key,
                        const AnsiText& value) {
    std::string content;
    // A file that does not exist gives empty content, so the write creates it with just the new
    // section and key.
    const bool existed = readWholeFile(path, content);
    // A file that exists but cannot be read must not be replaced by one line.
    if (!existed && pathExists(path))
        return false;
    const std::optional<std::string> updated = withProfileValue(content, section, key, value);
    if (!updated)
        return false;
    // Content that would not change is not written, which leaves the file and its times as they
    // were.
    if (existed && *updated == content)
        return true;
    // The permissions apply only if the file is new; an existing file keeps its own.
    return writeFileAtomically(path, *updated, kProfileFilePermissions);
}

} // namespace vocafen::platform
