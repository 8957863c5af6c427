#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vocafen {

// A text in the program's ANSI code page, GB18030: every GBK character keeps its
// exact bytes, so lengths and positions count bytes as the settings file and the
// service expect. Source literals are UTF-8: write Chinese literals as "…"_ansi.
using AnsiText = std::string;

// Raw bytes: request and response bodies, UTF-16 and UTF-8 buffers.
using ByteBuffer = std::vector<std::uint8_t>;

} // namespace vocafen
