#pragma once

#include "platform/CodePage.h"
#include "platform/TextTypes.h"

namespace vocafen::windowtexts {

// The fixed texts and addresses that the two windows' handlers use, kept together
// so that a wording or an address changes in one place.

// Opened at every start; a bare host, the window layer opens it over HTTPS.
inline AnsiText startPage() {
    return "ai.baidu.com";
}
// The service console's list of speech applications, where the keys are made.
inline AnsiText serviceConsole() {
    return "https://console.bce.baidu.com/ai/#/ai/speech/app/list";
}

inline AnsiText chooseFolderTitle() {
    return "更改保存目录"_ansi;
}
inline AnsiText confirmSaveKeysMessage() {
    return "是否保存？"_ansi;
}

} // namespace vocafen::windowtexts
