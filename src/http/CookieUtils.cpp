/*
 * Merges cookie texts entry by entry. Both texts are split into "name=value" entries, and names
 * are compared after trimming. The joined result then passes through joinDistinct, which drops
 * exact repeats.
 */
#include "http/CookieUtils.h"

#include "http/TextSearch.h"

#include <algorithm>

namespace vocafen {

namespace {

const AnsiText entrySeparator = "; ";

// A final ";" becomes a final separator, which splitting then ignores.
std::vector<AnsiText> cookieEntries(const AnsiText& cookieText) {
    AnsiText text = trimSpaces(cookieText);
    if (!text.empty() && text.back() == ';')
        text += ' ';
    return splitText(text, entrySeparator);
}

bool isRemoved(const AnsiText& entry) {
    const AnsiText marker = "=deleted";
    return entry.size() >= marker.size() &&
           entry.compare(entry.size() - marker.size(), marker.size(), marker) == 0;
}

} // namespace

AnsiText mergeCookieTexts(AnsiText& oldText, const AnsiText& newText) {
    std::vector<AnsiText> merged = cookieEntries(newText);
    // The check runs against the growing list, so of two old entries with one name only the first
    // is kept, while repeated names within the new text all stay. Example: old "a=1; b=2" and new
    // "b=3; c=deleted" give "b=3; a=1".
    for (AnsiText& entry : cookieEntries(oldText))
        if (!hasCookieNamed(merged, cookieName(entry)))
            merged.push_back(std::move(entry));

    AnsiText joined;
    for (const AnsiText& entry : merged)
        if (!isRemoved(entry))
            joined.append(entry).append(entrySeparator);
    oldText = joinDistinct(dropLastBytes(joined, entrySeparator.size()), entrySeparator, true);
    return oldText;
}

AnsiText cookieName(const AnsiText& entry) {
    return trimSpaces(entry.substr(0, entry.find('=')));
}

bool hasCookieNamed(const std::vector<AnsiText>& entries, const AnsiText& name) {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const AnsiText& entry) { return cookieName(entry) == name; });
}

} // namespace vocafen
