#pragma once

#include "platform/TextTypes.h"

#include <vector>

namespace vocafen {

// Cookie text: entries "name=value" joined by "; ". An entry's name is the
// text before its first "=", trimmed (the whole entry when it has none). An
// entry ending in "=deleted" is a cookie the server has removed.

// The new entries, then the old ones whose names the new text lacks (the
// first of equal names), without removed cookies and exact repeats. `oldText`
// is replaced by the result, which is also returned.
AnsiText mergeCookieTexts(AnsiText& oldText, const AnsiText& newText);
AnsiText cookieName(const AnsiText& entry);
bool hasCookieNamed(const std::vector<AnsiText>& entries, const AnsiText& name);

} // namespace vocafen
