/*
 * Header and delimiter helpers built on TextSearch's 1-based byte positions. Lines are split at CR
 * LF, and names and values are taken around the first colon and trimmed. The delimiter searches
 * turn a found position back into a substring length.
 */
#include "http/HeaderUtils.h"

#include "http/TextSearch.h"
#include "platform/CodePage.h"

namespace vocafen {

AnsiText canonicalHeaderCase(const AnsiText& headerText) {
    AnsiText result;
    for (AnsiText& line : splitText(headerText, "\r\n")) {
        std::size_t colon = line.find(':');
        if (colon == AnsiText::npos)
            continue;
        // Within the name a "-" is never a trail byte, so the byte after it
        // begins a character.
        upperCaseAsciiAt(line, 0);
        // Only bytes before the colon are checked, so "content-type: text-plain" becomes
        // "Content-Type: text-plain".
        for (std::size_t index = 0; index + 1 < colon; ++index)
            if (line[index] == '-')
                upperCaseAsciiAt(line, index + 1);
        result.append(line).append("\r\n");
    }
    return dropLastBytes(result, 2);
}

AnsiText capitaliseFirst(const AnsiText& text) {
    AnsiText result = text;
    upperCaseAsciiAt(result, 0);
    return result;
}

AnsiText headerName(const AnsiText& line) {
    std::size_t colon = line.find(':');
    return colon == AnsiText::npos ? AnsiText() : trimSpaces(line.substr(0, colon));
}

AnsiText headerValue(const AnsiText& line) {
    std::size_t colon = line.find(':');
    return colon == AnsiText::npos ? AnsiText() : trimSpaces(line.substr(colon + 1));
}

AnsiText textBefore(const AnsiText& text, const AnsiText& delimiter, int start, bool ignoreCase) {
    int found;
    if (start >= 0) {
        found = searchForwards(text, delimiter, start == 0 ? 1 : start, ignoreCase);
    } else {
        int length = static_cast<int>(text.size());
        // For start -2 on "a:b:c" (length 5), the search runs back from position 4 and finds the
        // colon there, returning "a:b"; -1 maps past the end, and searchBackwards clamps it.
        int from = start == -1 ? length + 1 : length + start + 1;
        found = searchBackwards(text, delimiter, from, ignoreCase);
    }
    return found == -1 ? AnsiText() : text.substr(0, static_cast<std::size_t>(found) - 1);
}

AnsiText textBetween(const AnsiText& text, const AnsiText& left, const AnsiText& right, int start,
                     bool ignoreCase) {
    const AnsiText quotePlaceholder = "#引号"_ansi;
    AnsiText leftDelimiter = replaceAll(left, quotePlaceholder, "\"");
    AnsiText rightDelimiter = replaceAll(right, quotePlaceholder, "\"");

    int leftAt = searchForwards(text, leftDelimiter, start, ignoreCase);
    if (leftAt == -1)
        return {};
    int after = leftAt + static_cast<int>(leftDelimiter.size());
    int rightAt = searchForwards(text, rightDelimiter, after, ignoreCase);
    if (rightAt == -1)
        return {};
    // after is the 1-based position just past left. For "x=[ab]" with "[" and "]" it is 4, and the
    // right bracket is at 6, giving substr(3, 2) = "ab".
    return text.substr(static_cast<std::size_t>(after) - 1,
                       static_cast<std::size_t>(rightAt - after));
}

} // namespace vocafen
