/*
 * Builds the voice list from a fixed catalogue of name=id entries and reads back the selected
 * voice's id. fillVoiceList splits the catalogue on "," and each entry on "=", parses the id with
 * from_chars and adds the items in catalogue order.
 */
#include "app/VoiceCatalogue.h"

#include "app/HostView.h"
#include "platform/CodePage.h"
#include "text/SplitText.h"

#include <charconv>
#include <vector>

namespace vocafen {

AnsiText voiceCatalogueText() {
    return "度小宇=1,度小美=0,度逍遥（基础）=3,度丫丫=4,度逍遥（精品）=5003,度小鹿=5118,"
           "度博文=106,度小童=110,度小萌=111,度米朵=103,度小娇=5"_ansi;
}

void fillVoiceList(HostView& host) {
    host.clearItems(Control::组合框_语音库);
    for (const AnsiText& entry : splitText(voiceCatalogueText(), ",")) {
        const std::vector<AnsiText> nameAndId = splitText(entry, "=");
        std::int32_t id = 0;
        if (nameAndId.size() > 1)
            std::from_chars(nameAndId[1].data(), nameAndId[1].data() + nameAndId[1].size(), id);
        host.addItem(Control::组合框_语音库, nameAndId.empty() ? AnsiText() : nameAndId[0], id);
    }
}

std::int32_t currentVoiceId(HostView& host) {
    return host.getItemValue(Control::组合框_语音库, host.getSelection(Control::组合框_语音库));
}

} // namespace vocafen
