#include "app/SettingsFile.h"

#include "app/HostView.h"
#include "app/SessionState.h"
#include "app/VoiceCatalogue.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/PrivateProfile.h"

#include <climits>
#include <string>
#include <utility>

namespace vocafen {
namespace {

constexpr char kDefaultSpeed[] = "5";
constexpr char kDefaultPitch[] = "5";
constexpr char kDefaultVolume[] = "9";
constexpr char kDefaultVoiceIndex[] = "0";

// A slider whose stored value shows on the slider and its label; an empty value
// only gets its default written to the file.
void loadSlider(HostView& host, const SettingsFile& settings, const AnsiText& value, Control slider,
                Control label, const SettingKey& setting, const char* defaultValue) {
    if (value.empty()) {
        settings.writeSetting(setting, defaultValue);
        return;
    }
    host.setPosition(slider, settingPosition(value));
    host.setText(label, value);
}

} // namespace

SettingsFile::SettingsFile(AnsiText runDirectory) : runDirectory_(std::move(runDirectory)) {}

AnsiText SettingsFile::settingsFilePath() const {
    return runDirectory_ + "/" + "配置.ini"_ansi;
}

AnsiText SettingsFile::defaultSaveDirectory() const {
    return runDirectory_ + "/mp3";
}

AnsiText SettingsFile::readSetting(const AnsiText& section, const AnsiText& key) const {
    return platform::readProfileString(settingsFilePath(), section, key);
}

void SettingsFile::writeSetting(const AnsiText& section, const AnsiText& key,
                                const AnsiText& value) const {
    // A failed write leaves the file as it was; the program goes on with what it holds.
    platform::writeProfileString(settingsFilePath(), section, key, value);
}

int settingPosition(const AnsiText& setting) {
    // Leading decimal digits with an optional sign, as a number reader would
    // take them; what follows (a fraction, other text) is cut off. Text that
    // does not start with a number gives 0.
    std::size_t offset = 0;
    while (offset < setting.size() && (setting[offset] == ' ' || setting[offset] == '\t'))
        ++offset;
    bool negative = false;
    if (offset < setting.size() && (setting[offset] == '+' || setting[offset] == '-')) {
        negative = setting[offset] == '-';
        ++offset;
    }
    long long magnitude = 0;
    for (; offset < setting.size() && setting[offset] >= '0' && setting[offset] <= '9'; ++offset) {
        magnitude = magnitude * 10 + (setting[offset] - '0');
        if (magnitude > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

void loadSettings(HostView& host, SessionState& state, const SettingsFile& settings) {
    state.apiKey = settings.readSetting(settingkeys::apiKey());
    state.secretKey = settings.readSetting(settingkeys::secretKey());
    state.speed = settings.readSetting(settingkeys::speed());
    state.pitch = settings.readSetting(settingkeys::pitch());
    state.volume = settings.readSetting(settingkeys::volume());
    state.voiceIndex = settings.readSetting(settingkeys::voiceIndex());
    state.saveDirectory = settings.readSetting(settingkeys::saveDirectory());

    host.setText(Control::编辑框_文本, settings.readSetting(settingkeys::text()));

    if (state.apiKey.empty())
        settings.writeSetting(settingkeys::apiKey(), "");
    if (state.secretKey.empty())
        settings.writeSetting(settingkeys::secretKey(), "");

    loadSlider(host, settings, state.speed, Control::滑块条_语速, Control::标签_语速,
               settingkeys::speed(), kDefaultSpeed);
    loadSlider(host, settings, state.pitch, Control::滑块条_语调, Control::标签_语调,
               settingkeys::pitch(), kDefaultPitch);
    loadSlider(host, settings, state.volume, Control::滑块条_音量, Control::标签_音量,
               settingkeys::volume(), kDefaultVolume);

    if (state.voiceIndex.empty())
        settings.writeSetting(settingkeys::voiceIndex(), kDefaultVoiceIndex);

    if (state.saveDirectory.empty()) {
        settings.writeSetting(settingkeys::saveDirectory(), settings.defaultSaveDirectory());
        makeDirectoryTree(settings.defaultSaveDirectory());
    }
    host.setText(Control::编辑框_保存路径, state.saveDirectory);

    fillVoiceList(host);
    host.setSelection(Control::组合框_语音库, settingPosition(state.voiceIndex));
    state.voiceId = currentVoiceId(host);
}

void resetDefaults(HostView& host, SessionState& state, const SettingsFile& settings) {
    state.speed = kDefaultSpeed;
    state.pitch = kDefaultPitch;
    state.volume = kDefaultVolume;
    state.voiceIndex = kDefaultVoiceIndex;
    state.saveDirectory = settings.defaultSaveDirectory();

    settings.writeSetting(settingkeys::speed(), state.speed);
    settings.writeSetting(settingkeys::pitch(), state.pitch);
    settings.writeSetting(settingkeys::volume(), state.volume);
    settings.writeSetting(settingkeys::voiceIndex(), state.voiceIndex);
    settings.writeSetting(settingkeys::saveDirectory(), state.saveDirectory);
    settings.writeSetting(settingkeys::text(), "");

    host.setPosition(Control::滑块条_语速, settingPosition(state.speed));
    host.setPosition(Control::滑块条_语调, settingPosition(state.pitch));
    host.setPosition(Control::滑块条_音量, settingPosition(state.volume));
    host.setText(Control::标签_语速, state.speed);
    host.setText(Control::标签_语调, state.pitch);
    host.setText(Control::标签_音量, state.volume);

    host.setSelection(Control::组合框_语音库, settingPosition(state.voiceIndex));
    state.voiceId = currentVoiceId(host);

    loadSettings(host, state, settings);
}

bool makeDirectoryTree(const AnsiText& path) {
    // The system sees the path as a C string.
    const AnsiText whole = path.substr(0, path.find('\0'));
    if (whole.empty())
        return false;
    // Fewer than three characters: nothing worth creating.
    if (platform::ansiToUtf16(whole).size() < 3)
        return platform::isDirectory(whole);

    // Each level below the first separator, then the whole path. "/" never occurs
    // inside a GB18030 character, so the bytes can be walked directly.
    std::size_t separators = 0;
    for (std::size_t offset = 0; offset < whole.size(); ++offset) {
        if (whole[offset] != '/')
            continue;
        if (separators > 0)
            platform::createDirectory(whole.substr(0, offset));
        ++separators;
    }
    platform::createDirectory(whole);
    return platform::isDirectory(whole);
}

} // namespace vocafen
