#pragma once

#include "app/HostView.h"

namespace vocafen {

class SettingsFile;
struct SessionState;

// What the key window does for each of its events. Its close box has no handler:
// closing it that way stores nothing.
class KeyWindowHandlers {
public:
    KeyWindowHandlers(HostView& host, SessionState& state, const SettingsFile& settings);

    // Raised while the window loads: the boxes start from the file, not the session.
    void created();
    // 按钮1 "保存": stores both keys, then asks whether to close the window.
    void saveClicked();
    // 按钮2 "到百度创建": opens the service console; the window stays open.
    void consoleClicked();

private:
    HostView& host_;
    SessionState& state_;
    const SettingsFile& settings_;
};

} // namespace vocafen
