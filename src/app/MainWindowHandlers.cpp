/*
 * Turns main-window events into changes of the shared SessionState, the settings file and the
 * window, which it reaches only through HostView. Loading, resetting and voice lookup go to
 * loadSettings, resetDefaults and currentVoiceId; the three slider handlers funnel into
 * storeSliderPosition so that session field, file and label agree. Each synthesise click builds a
 * fresh SynthesisJob from the stored endpoints, so the job reads the session as it stands at that
 * moment.
 */
#include "app/MainWindowHandlers.h"

#include "app/SessionState.h"
#include "app/SettingsFile.h"
#include "app/VoiceCatalogue.h"
#include "app/WindowTexts.h"

#include <string>
#include <utility>

namespace vocafen {

MainWindowHandlers::MainWindowHandlers(HostView& host, SessionState& state,
                                       const SettingsFile& settings, SynthesisEndpoints endpoints)
    : host_(host), state_(state), settings_(settings), endpoints_(std::move(endpoints)) {}

void MainWindowHandlers::created() {
    loadSettings(host_, state_, settings_);
    host_.openWebAddress(windowtexts::startPage());
}

void MainWindowHandlers::openFolderClicked() {
    host_.openFolder(state_.saveDirectory);
}

void MainWindowHandlers::changeDirectoryClicked() {
    // A cancelled chooser yields empty text, which is stored like a choice: the
    // synthesise button then asks for a directory again.
    state_.saveDirectory = host_.browseForFolder(windowtexts::chooseFolderTitle());
    host_.setText(Control::编辑框_保存路径, state_.saveDirectory);
    // The file gets the box's text read back through the host, not state_ directly.
    settings_.writeSetting(settingkeys::saveDirectory(), host_.getText(Control::编辑框_保存路径));
}

void MainWindowHandlers::resetClicked() {
    resetDefaults(host_, state_, settings_);
}

void MainWindowHandlers::speedChanged() {
    storeSliderPosition(Control::滑块条_语速, settingkeys::speed(), state_.speed,
                        Control::标签_语速);
}

void MainWindowHandlers::pitchChanged() {
    storeSliderPosition(Control::滑块条_语调, settingkeys::pitch(), state_.pitch,
                        Control::标签_语调);
}

void MainWindowHandlers::volumeChanged() {
    storeSliderPosition(Control::滑块条_音量, settingkeys::volume(), state_.volume,
                        Control::标签_音量);
}

void MainWindowHandlers::storeSliderPosition(Control slider, const SettingKey& setting,
                                             AnsiText& field, Control label) {
    // The slider position becomes decimal text, e.g. position 7 gives "7", which goes to the
    // session, the file and the label alike.
    field = std::to_string(host_.getPosition(slider));
    settings_.writeSetting(setting, field);
    host_.setText(label, field);
}

void MainWindowHandlers::voiceChanged() {
    // With nothing selected getSelection gives -1, stored as "-1".
    state_.voiceIndex = std::to_string(host_.getSelection(Control::组合框_语音库));
    settings_.writeSetting(settingkeys::voiceIndex(), state_.voiceIndex);
    // The id is read back from the list item, not looked up in the catalogue.
    state_.voiceId = currentVoiceId(host_);
}

void MainWindowHandlers::synthesiseClicked() {
    // The job itself refuses to start without a save directory and says so.
    SynthesisJob(host_, state_, settings_, endpoints_).run();
}

void MainWindowHandlers::keySettingsChosen() {
    host_.showKeyWindow();
}

} // namespace vocafen
