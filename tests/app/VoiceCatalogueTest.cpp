/*
 * Covers the voice catalogue: its stored text, how fillVoiceList turns that text into eleven list
 * items on the host view, and how currentVoiceId reads the id stored on the selected item.
 */
#include "app/VoiceCatalogue.h"

#include "platform/CodePage.h"
#include "support/RecordingHostView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vocafen {
namespace {

using test::RecordingHostView;
using Item = RecordingHostView::Item;

// 128 is the length of the ANSI bytes; the text is then compared again in its UTF-8 form.
TEST(VoiceCatalogue, TextIsStoredExactly) {
    const AnsiText text = voiceCatalogueText();
    EXPECT_EQ(text.size(), 128u);
    EXPECT_EQ(platform::ansiToUtf8(text),
              "度小宇=1,度小美=0,度逍遥（基础）=3,度丫丫=4,度逍遥（精品）=5003,度小鹿=5118,"
              "度博文=106,度小童=110,度小萌=111,度米朵=103,度小娇=5");
}

// A stale item and a selection are set first, and the list is filled twice. This shows that each
// fill clears the list, adds exactly the eleven entries, and selects nothing.
TEST(VoiceCatalogue, FillsElevenVoicesInCatalogueOrderWithoutSelecting) {
    RecordingHostView host;
    host.addItem(Control::组合框_语音库, "stale", 99);
    host.setSelection(Control::组合框_语音库, 0);
    fillVoiceList(host);
    fillVoiceList(host);

    const std::vector<Item> expected = {
        {"度小宇"_ansi, 1},
        {"度小美"_ansi, 0},
        {"度逍遥（基础）"_ansi, 3},
        {"度丫丫"_ansi, 4},
        {"度逍遥（精品）"_ansi, 5003},
        {"度小鹿"_ansi, 5118},
        {"度博文"_ansi, 106},
        {"度小童"_ansi, 110},
        {"度小萌"_ansi, 111},
        {"度米朵"_ansi, 103},
        {"度小娇"_ansi, 5},
    };
    EXPECT_EQ(host.items(Control::组合框_语音库), expected);
    // No item is selected, although the test selected position 0 before filling.
    EXPECT_EQ(host.selection(Control::组合框_语音库), -1);
    // The only setSelection call is the test's own at the start.
    EXPECT_TRUE(host.callsTo("setSelection").size() == 1) << "filling selects nothing";
}

TEST(VoiceCatalogue, CurrentVoiceIdIsTheSelectedItemsValue) {
    RecordingHostView host;
    fillVoiceList(host);
    // Positions 11 and -1 lie outside the eleven items and give id 0, the same value that item 1
    // really carries.
    const std::pair<int, std::int32_t> cases[] = {{0, 1},  {1, 0},  {4, 5003},
                                                  {10, 5}, {11, 0}, {-1, 0}};
    for (const auto& [position, id] : cases) {
        host.userSelectsItem(Control::组合框_语音库, position);
        EXPECT_EQ(currentVoiceId(host), id) << "position " << position;
    }
}

} // namespace
} // namespace vocafen
