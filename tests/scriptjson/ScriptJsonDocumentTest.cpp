#include "scriptjson/ScriptJsonDocument.h"

#include <gtest/gtest.h>

namespace vocafen {
namespace {

TEST(ScriptJsonDocument, Smoke) {
    ScriptJsonDocument document;
    EXPECT_TRUE(document.load(R"({"access_token":"abc","expires_in":5})"));
    EXPECT_EQ(document.jsonText("access_token"), "\"abc\"");
}

} // namespace
} // namespace vocafen
