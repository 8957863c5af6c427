#pragma once

#include "platform/TextTypes.h"

namespace vocafen {

// Standard Base64 (RFC 4648 section 4) with "=" padding and no line breaks;
// no bytes give an empty text.
AnsiText base64Encode(const ByteBuffer& bytes);

} // namespace vocafen
