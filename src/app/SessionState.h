#pragma once

#include "platform/TextTypes.h"

#include <cstdint>

namespace vocafen {

// The program-wide values that the window handlers write and the synthesis job
// reads. One instance lives for the whole process. An empty text means "not set".
struct SessionState {
    AnsiText speed;           // speed slider position as decimal text, sent as it stands
    AnsiText pitch;           // pitch, likewise
    AnsiText volume;          // volume, likewise
    AnsiText voiceIndex;      // 0-based position in the voice list, decimal text
    AnsiText saveDirectory;   // receives the MP3 files
    std::int32_t voiceId = 0; // id of the selected voice item
    AnsiText apiKey;
    AnsiText secretKey;

    // The exit step: gives back every text and forgets the voice.
    void clear() { *this = SessionState{}; }
};

} // namespace vocafen
