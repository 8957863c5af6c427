/*
 * Maps each Control to its window-layer object name as a UTF-8 C string literal with static
 * storage, one case per enumerator; a value outside the enumeration skips the switch and yields an
 * empty string.
 */
#include "app/HostView.h"

namespace vocafen {

const char* controlName(Control control) {
    switch (control) {
    case Control::编辑框_文本:
        return "编辑框_文本";
    case Control::编辑框_保存路径:
        return "编辑框_保存路径";
    case Control::标签_语速:
        return "标签_语速";
    case Control::标签_语调:
        return "标签_语调";
    case Control::标签_音量:
        return "标签_音量";
    case Control::滑块条_语速:
        return "滑块条_语速";
    case Control::滑块条_语调:
        return "滑块条_语调";
    case Control::滑块条_音量:
        return "滑块条_音量";
    case Control::组合框_语音库:
        return "组合框_语音库";
    case Control::编辑框_API:
        return "编辑框_API";
    case Control::编辑框_Secret:
        return "编辑框_Secret";
    }
    return "";
}

} // namespace vocafen
