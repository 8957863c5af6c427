#include "app/VoiceCatalogue.h"

#include "app/HostView.h"
#include "platform/CodePage.h"

#include <charconv>
#include <string_view>

namespace vocafen {

AnsiText voiceCatalogueText() {
    return "度小宇=1,度小美=0,度逍遥（基础）=3,度丫丫=4,度逍遥（精品）=5003,度小鹿=5118,"
           "度博文=106,度小童=110,度小萌=111,度米朵=103,度小娇=5"_ansi;
}

void fillVoiceList(HostView& host) {
    host.clearItems(Control::组合框_语音库);
    const AnsiText catalogue = voiceCatalogueText();
    std::string_view rest = catalogue;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view entry = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);

        const std::size_t equals = entry.find('=');
        const std::string_view name = entry.substr(0, equals);
        std::int32_t id = 0;
        if (equals != std::string_view::npos)
            std::from_chars(entry.data() + equals + 1, entry.data() + entry.size(), id);
        host.addItem(Control::组合框_语音库, AnsiText(name), id);
    }
}

std::int32_t currentVoiceId(HostView& host) {
    return host.getItemValue(Control::组合框_语音库, host.getSelection(Control::组合框_语音库));
}

} // namespace vocafen
