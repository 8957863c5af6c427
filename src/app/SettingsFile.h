#pragma once

#include "app/SettingKeys.h"
#include "platform/TextTypes.h"

namespace vocafen {

class HostView;
struct SessionState;

// The settings file "配置.ini" in the run directory. Every read and write goes to
// the file at the moment it is needed; nothing is cached.
class SettingsFile {
public:
    explicit SettingsFile(AnsiText runDirectory);

    const AnsiText& runDirectory() const { return runDirectory_; }
    // The run directory followed by "/配置.ini".
    AnsiText settingsFilePath() const;
    // The run directory followed by "/mp3".
    AnsiText defaultSaveDirectory() const;

    // Empty text when the file, the section or the key is missing.
    AnsiText readSetting(const AnsiText& section, const AnsiText& key) const;
    // Creates the file, section and key as needed; reports nothing.
    void writeSetting(const AnsiText& section, const AnsiText& key, const AnsiText& value) const;

    AnsiText readSetting(const SettingKey& setting) const {
        return readSetting(setting.section, setting.key);
    }
    void writeSetting(const SettingKey& setting, const AnsiText& value) const {
        writeSetting(setting.section, setting.key, value);
    }

private:
    AnsiText runDirectory_;
};

// A setting text as a control position: decimal, truncated toward zero; empty gives 0.
int settingPosition(const AnsiText& setting);

// Fills the session and the main window from the file and writes the defaults of
// empty keys (in the file only).
void loadSettings(HostView& host, SessionState& state, const SettingsFile& settings);
// Puts every setting but the two keys back to its default, then loads again.
void resetDefaults(HostView& host, SessionState& state, const SettingsFile& settings);
// Creates every level of `path`; true when it then names a directory.
bool makeDirectoryTree(const AnsiText& path);

} // namespace vocafen
