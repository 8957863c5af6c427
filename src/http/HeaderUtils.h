#pragma once

#include "platform/TextTypes.h"

namespace vocafen {

// Header text: lines "Name: value" separated by "\r\n". A line's name is the
// text before its first colon, its value the text after it.

// Every line that has a colon, its name capitalised at the start and after
// each "-" (nothing else changes), joined by "\r\n"; lines without a colon,
// empty ones included, are dropped.
AnsiText canonicalHeaderCase(const AnsiText& headerText);
// The text with its first character upper-cased (ASCII letters only).
AnsiText capitaliseFirst(const AnsiText& text);
// The trimmed name / value of one header line; empty without a colon.
AnsiText headerName(const AnsiText& line);
AnsiText headerValue(const AnsiText& line);

// All of `text` before an occurrence of `delimiter`, or empty when there is
// none. `start` 0 or 1 searches from the first byte, a larger one from that
// position; -1 finds the last occurrence, -k (k >= 2) the last one that
// begins at or before position length - k + 1.
AnsiText textBefore(const AnsiText& text, const AnsiText& delimiter, int start = 0,
                    bool ignoreCase = false);
// The text after the first `left` at or after `start` up to the next `right`;
// empty when either is missing. "#引号" in a delimiter stands for a double
// quote.
AnsiText textBetween(const AnsiText& text, const AnsiText& left, const AnsiText& right,
                     int start = 0, bool ignoreCase = false);

} // namespace vocafen
