#pragma once

#include <string_view>

namespace vocafen {

// The script every document engine runs first: the helper functions that the
// document's operations call, and JSON for engines without their own. Built from
// HelperScript.js.
std::string_view helperScript();

} // namespace vocafen
