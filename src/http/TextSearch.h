#pragma once

#include "platform/TextTypes.h"
#include "text/SplitText.h"

#include <vector>

namespace vocafen {

// The text rules shared by the HTTP client's routines. Positions are 1-based
// and count bytes; a failed search yields -1; ignoring case folds ASCII
// letters only; every other comparison is exact, byte by byte.

// Position of the first occurrence of `searched` that begins at or after
// `start` (below 1 counts as 1). An empty `searched` is never found.
int searchForwards(const AnsiText& text, const AnsiText& searched, int start,
                   bool ignoreCase = false);
// Position of the last occurrence that begins at or before `start` (it may run
// past `start`). An empty `searched` is never found.
int searchBackwards(const AnsiText& text, const AnsiText& searched, int start,
                    bool ignoreCase = false);
bool containsIgnoringCase(const AnsiText& text, const AnsiText& searched);
// Removes every occurrence of `searched` found from left to right, ignoring case.
AnsiText removeAllIgnoringCase(const AnsiText& text, const AnsiText& searched);
// Replaces every occurrence of `searched`, exact case.
AnsiText replaceAll(const AnsiText& text, const AnsiText& searched, const AnsiText& replacement);

// Removes ASCII spaces and full-width spaces (A1 A1) from both ends; tabs stay.
AnsiText trimSpaces(const AnsiText& text);
// Upper-cases the byte at `index` when it is an ASCII letter a to z.
void upperCaseAsciiAt(AnsiText& text, std::size_t index);
// The text without its last `count` bytes; empty when it is shorter.
AnsiText dropLastBytes(const AnsiText& text, std::size_t count);

// Byte length of the character that starts at `index`: two for a lead byte
// (above 0x80) or a CR LF pair, four for a GB18030 four-byte sequence, one
// for any other byte and for a lead byte that ends the text.
std::size_t characterLength(const AnsiText& text, std::size_t index);
// The characters of the text, in order; the list's size is their count.
std::vector<AnsiText> splitCharacters(const AnsiText& text);

// The segments of `text` (split at `separator`, or its characters when
// `splitAtSeparator` is false) without repeats, each followed by `separator`,
// with the final separator dropped.
AnsiText joinDistinct(const AnsiText& text, const AnsiText& separator, bool splitAtSeparator);

// 1-based index of the first element equal to `text`, or -1.
int indexOfText(const std::vector<AnsiText>& list, const AnsiText& text);

} // namespace vocafen
