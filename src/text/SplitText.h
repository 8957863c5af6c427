#pragma once

#include "platform/TextTypes.h"

#include <vector>

namespace vocafen {

// The segments between occurrences of `separator` (exact case, left to
// right): none for an empty text, no empty last segment for a separator at
// the very end, every other empty segment kept. An empty separator yields the
// whole text as one segment.
std::vector<AnsiText> splitText(const AnsiText& text, const AnsiText& separator);

} // namespace vocafen
