#pragma once

#include "app/HostView.h"
#include "app/SettingKeys.h"
#include "synthesis/SynthesisJob.h"

namespace vocafen {

class SettingsFile;
struct SessionState;

// What the main window does for each of its events. The window layer calls these
// on the GUI thread; they reach the window only through the HostView.
class MainWindowHandlers {
public:
    MainWindowHandlers(HostView& host, SessionState& state, const SettingsFile& settings,
                       SynthesisEndpoints endpoints = {});

    // Raised while the window loads, before the user can act.
    void created();
    void openFolderClicked();      // 按钮1 "打开"
    void changeDirectoryClicked(); // 按钮_更改保存目录 "目录"
    void resetClicked();           // 按钮_重置默认
    void speedChanged();           // 滑块条_语速, by the user
    void pitchChanged();           // 滑块条_语调, by the user
    void volumeChanged();          // 滑块条_音量, by the user
    void voiceChanged();           // 组合框_语音库, by the user
    void synthesiseClicked();      // 按钮_合成
    void keySettingsChosen();      // menu item "API Key设置"

private:
    void storeSliderPosition(Control slider, const SettingKey& setting, AnsiText& field,
                             Control label);

    HostView& host_;
    SessionState& state_;
    const SettingsFile& settings_;
    SynthesisEndpoints endpoints_;
};

} // namespace vocafen
