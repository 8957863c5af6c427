#pragma once

#include "platform/TextTypes.h"

namespace vocafen {

class HostView;
class SettingsFile;
struct SessionState;

// Where the job sends its two requests. The program always uses the defaults;
// tests point them at a loopback server and trust its CA.
struct SynthesisEndpoints {
    AnsiText tokenUrl = "https://aip.baidubce.com/oauth/2.0/token";
    AnsiText synthesisUrl = "https://tsn.baidu.com/text2audio";
    AnsiText extraCaFile; // empty: the system's CA store only
};

// What pressing "合成" does: token request, synthesis request, the MP3 file in the
// save directory, and exactly one message box with the outcome.
class SynthesisJob {
public:
    SynthesisJob(HostView& host, SessionState& state, const SettingsFile& settings,
                 SynthesisEndpoints endpoints = {});

    void run();

private:
    HostView& host_;
    SessionState& state_;
    const SettingsFile& settings_;
    SynthesisEndpoints endpoints_;
};

} // namespace vocafen
