/*
 * Splits a text from left to right at each exact occurrence of the separator.
 */
#include "text/SplitText.h"

namespace vocafen {

std::vector<AnsiText> splitText(const AnsiText& text, const AnsiText& separator) {
    std::vector<AnsiText> segments;
    if (text.empty())
        return segments;
    if (separator.empty())
        return {text};
    std::size_t index = 0;
    // Example: "a,,b," split at "," gives "a", "", "b", because the loop stops once index reaches
    // the end.
    while (index < text.size()) {
        std::size_t found = text.find(separator, index);
        if (found == AnsiText::npos) {
            segments.push_back(text.substr(index));
            break;
        }
        segments.push_back(text.substr(index, found - index));
        index = found + separator.size();
    }
    return segments;
}

} // namespace vocafen
