#pragma once

#include "platform/CodePage.h"
#include "platform/TextTypes.h"

namespace vocafen {

// Where a setting lives in the settings file: its section and its key.
struct SettingKey {
    AnsiText section;
    AnsiText key;
};

// Every setting the program keeps, named as the settings file has always named
// them (GB18030 on disk, like the Windows program's file).
namespace settingkeys {

inline SettingKey apiKey() {
    return {"KEY", "APIKey"};
}
inline SettingKey secretKey() {
    return {"KEY", "SecretKey"};
}
inline SettingKey speed() {
    return {"API", "语速"_ansi};
}
inline SettingKey pitch() {
    return {"API", "语调"_ansi};
}
inline SettingKey volume() {
    return {"API", "音量"_ansi};
}
inline SettingKey voiceIndex() {
    return {"API", "音库"_ansi};
}
inline SettingKey saveDirectory() {
    return {"保存"_ansi, "目录"_ansi};
}
// The text last sent for synthesis.
inline SettingKey text() {
    return {"文本"_ansi, "txt"};
}

} // namespace settingkeys
} // namespace vocafen
