#pragma once

#include "platform/TextTypes.h"

#include <cstdint>

namespace vocafen {

class HostView;

// The built-in voices, "name=id" entries joined by ",", in list order.
AnsiText voiceCatalogueText();

// Clears the voice list and appends the eleven voices in catalogue order.
void fillVoiceList(HostView& host);
// The id of the voice item selected at this moment.
std::int32_t currentVoiceId(HostView& host);

} // namespace vocafen
