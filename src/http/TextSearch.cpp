/*
 * Byte-level searching and trimming with 1-based positions. searchForwards and searchBackwards
 * test each candidate start with matchesAt, and the removal and containment helpers build on them.
 * characterLength walks GB18030 text one character at a time, so trimSpaces and splitCharacters
 * keep multibyte characters whole.
 */
#include "http/TextSearch.h"

#include <algorithm>

namespace vocafen {

namespace {

char foldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Callers must ensure that index + searched.size() <= text.size(); the case-insensitive path reads
// that many bytes without a bound check.
bool matchesAt(const AnsiText& text, std::size_t index, const AnsiText& searched, bool ignoreCase) {
    if (ignoreCase)
        return std::equal(searched.begin(), searched.end(), text.begin() + index,
                          [](char a, char b) { return foldAscii(a) == foldAscii(b); });
    return text.compare(index, searched.size(), searched) == 0;
}

bool isFullWidthSpaceAt(const AnsiText& text, std::size_t index) {
    return index + 1 < text.size() && static_cast<unsigned char>(text[index]) == 0xA1 &&
           static_cast<unsigned char>(text[index + 1]) == 0xA1;
}

} // namespace

int searchForwards(const AnsiText& text, const AnsiText& searched, int start, bool ignoreCase) {
    // A searched text longer than the text can never match, and this check also keeps text.size()
    // - searched.size() from underflowing in the loops.
    if (searched.empty() || searched.size() > text.size())
        return -1;
    // Converts the 1-based start to a 0-based index; the loop stops once fewer bytes remain than
    // searched holds.
    std::size_t first = start < 1 ? 0 : static_cast<std::size_t>(start) - 1;
    for (std::size_t index = first; index + searched.size() <= text.size(); ++index)
        if (matchesAt(text, index, searched, ignoreCase))
            return static_cast<int>(index) + 1;
    return -1;
}

int searchBackwards(const AnsiText& text, const AnsiText& searched, int start, bool ignoreCase) {
    if (searched.empty() || searched.size() > text.size() || start < 1)
        return -1;
    // The start index is clamped to the last place a full match fits. Example: "abcab" searched
    // for "ab" from 5 gives min(4, 3) = 3, which matches and returns 4.
    std::size_t last = std::min(static_cast<std::size_t>(start) - 1, text.size() - searched.size());
    // Counting down from last + 1 with a post-decrement visits last through 0 without wrapping
    // below zero.
    for (std::size_t index = last + 1; index-- > 0;)
        if (matchesAt(text, index, searched, ignoreCase))
            return static_cast<int>(index) + 1;
    return -1;
}

bool containsIgnoringCase(const AnsiText& text, const AnsiText& searched) {
    return searchForwards(text, searched, 1, true) != -1;
}

AnsiText removeAllIgnoringCase(const AnsiText& text, const AnsiText& searched) {
    AnsiText result;
    // Matches do not overlap, because each search resumes just past the previous match. Example:
    // "Cookie: a cookie: b" with "cookie:" leaves " a  b".
    std::size_t index = 0;
    for (int found;
         (found = searchForwards(text, searched, static_cast<int>(index) + 1, true)) != -1;) {
        result.append(text, index, static_cast<std::size_t>(found) - 1 - index);
        index = static_cast<std::size_t>(found) - 1 + searched.size();
    }
    result.append(text, index);
    return result;
}

AnsiText replaceAll(const AnsiText& text, const AnsiText& searched, const AnsiText& replacement) {
    if (searched.empty())
        return text;
    AnsiText result;
    std::size_t index = 0;
    // Each search starts after the inserted replacement, so a replacement that contains searched
    // is not rescanned.
    for (std::size_t found; (found = text.find(searched, index)) != AnsiText::npos;) {
        result.append(text, index, found - index).append(replacement);
        index = found + searched.size();
    }
    result.append(text, index);
    return result;
}

AnsiText trimSpaces(const AnsiText& text) {
    // From the front every position is a character boundary; from the back a
    // full-width space counts only where a character begins, so the trail byte
    // of another character followed by a lone A1 is not taken for one.
    std::size_t begin = 0;
    while (begin < text.size()) {
        if (text[begin] == ' ')
            begin += 1;
        else if (isFullWidthSpaceAt(text, begin))
            begin += 2;
        else
            break;
    }
    std::size_t end = begin;
    // end marks the byte after the last non-space character. For "ab" followed by a full-width
    // space, end stays at 2 and the trailing pair is cut.
    for (std::size_t index = begin; index < text.size();) {
        std::size_t length = characterLength(text, index);
        bool space = text[index] == ' ' || (length == 2 && isFullWidthSpaceAt(text, index));
        index += length;
        if (!space)
            end = index;
    }
    return text.substr(begin, end - begin);
}

void upperCaseAsciiAt(AnsiText& text, std::size_t index) {
    if (index < text.size() && text[index] >= 'a' && text[index] <= 'z')
        text[index] = static_cast<char>(text[index] - 'a' + 'A');
}

AnsiText dropLastBytes(const AnsiText& text, std::size_t count) {
    return text.size() <= count ? AnsiText() : text.substr(0, text.size() - count);
}

std::size_t characterLength(const AnsiText& text, std::size_t index) {
    auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    // A byte at the last position is always one character, so the lookahead below never reads past
    // the end.
    if (index + 1 >= text.size())
        return 1;
    if (byte(index) == '\r')
        return byte(index + 1) == '\n' ? 2 : 1;
    // 0x80 itself counts as a single byte, so only bytes from 0x81 up lead a multibyte character.
    if (byte(index) <= 0x80)
        return 1;
    // A GB18030 character outside GBK: lead, digit, lead, digit.
    if (index + 3 < text.size() && byte(index + 1) >= 0x30 && byte(index + 1) <= 0x39 &&
        byte(index + 2) >= 0x81 && byte(index + 3) >= 0x30 && byte(index + 3) <= 0x39)
        return 4;
    return 2;
}

std::vector<AnsiText> splitCharacters(const AnsiText& text) {
    std::vector<AnsiText> characters;
    for (std::size_t index = 0; index < text.size();) {
        std::size_t length = characterLength(text, index);
        characters.push_back(text.substr(index, length));
        index += length;
    }
    return characters;
}

AnsiText joinDistinct(const AnsiText& text, const AnsiText& separator, bool splitAtSeparator) {
    std::vector<AnsiText> segments =
        splitAtSeparator ? splitText(text, separator) : splitCharacters(text);
    std::vector<AnsiText> retained;
    AnsiText result;
    for (AnsiText& segment : segments) {
        // Each segment is checked against every kept one, so the first occurrence stays in place:
        // "a; b; a" with "; " gives "a; b".
        if (indexOfText(retained, segment) != -1)
            continue;
        result.append(segment).append(separator);
        retained.push_back(std::move(segment));
    }
    return dropLastBytes(result, separator.size());
}

int indexOfText(const std::vector<AnsiText>& list, const AnsiText& text) {
    auto found = std::find(list.begin(), list.end(), text);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin()) + 1;
}

} // namespace vocafen
