#include "app/KeyWindowHandlers.h"

#include "app/SessionState.h"
#include "app/SettingsFile.h"
#include "app/WindowTexts.h"

namespace vocafen {

KeyWindowHandlers::KeyWindowHandlers(HostView& host, SessionState& state,
                                     const SettingsFile& settings)
    : host_(host), state_(state), settings_(settings) {}

void KeyWindowHandlers::created() {
    host_.setText(Control::编辑框_API, settings_.readSetting(settingkeys::apiKey()));
    host_.setText(Control::编辑框_Secret, settings_.readSetting(settingkeys::secretKey()));
}

void KeyWindowHandlers::saveClicked() {
    // The keys are taken as typed, blanks included; the question only decides
    // whether the window closes, both keys are stored already.
    settings_.writeSetting(settingkeys::apiKey(), host_.getText(Control::编辑框_API));
    state_.apiKey = host_.getText(Control::编辑框_API);
    settings_.writeSetting(settingkeys::secretKey(), host_.getText(Control::编辑框_Secret));
    state_.secretKey = host_.getText(Control::编辑框_Secret);
    if (host_.messageBox(windowtexts::confirmSaveKeysMessage(), MessageButtons::OkCancel) == 0)
        host_.closeKeyWindow();
}

void KeyWindowHandlers::consoleClicked() {
    host_.openWebAddress(windowtexts::serviceConsole());
}

} // namespace vocafen
