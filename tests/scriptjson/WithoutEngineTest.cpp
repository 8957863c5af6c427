/*
 * Runs without an application object, so no script engine can be created, and checks that a
 * document in that state answers every call with a failure, zero, -1 or empty text. A failed load
 * leaves the caller's error info as it was, list outputs are still cleared, and sub-documents,
 * elements and copies come back as non-null objects that hold nothing.
 */
#include "scriptjson/ScriptJsonDocument.h"

#include <gtest/gtest.h>

namespace vocafen {
namespace {

// This program has no application object, so no engine can be made: the
// document must still answer every call with its empty result.
TEST(ScriptJsonDocumentWithoutEngine, YieldsEmptyResults) {
    EXPECT_FALSE(platform::ScriptEngine::create());
    ScriptJsonDocument document;
    EXPECT_FALSE(document.engineObject());

    ScriptErrorInfo info;
    info.number = 7;
    info.description = "kept";
    // No script runs, so the preset number and description must survive untouched.
    EXPECT_FALSE(document.load(R"({"access_token":"abc"})", false, &info));
    EXPECT_EQ(info.number, 7);
    EXPECT_EQ(info.description, "kept");

    EXPECT_EQ(document.jsonText("access_token"), "");
    EXPECT_EQ(document.documentText(), "");
    AnsiText path = "a";
    EXPECT_FALSE(document.expandPath(path));
    EXPECT_FALSE(document.hasValue());
    EXPECT_FALSE(document.reset());
    EXPECT_FALSE(document.setValue("a", "1"));
    EXPECT_FALSE(document.setValue("a", "1", true));
    EXPECT_FALSE(document.setScriptValue("a", "1"));
    EXPECT_FALSE(document.appendElement("1", "a"));
    EXPECT_FALSE(document.setElement(0, "a", "1"));
    EXPECT_FALSE(document.removeElement(0, "a"));
    EXPECT_FALSE(document.removeValue("a"));
    EXPECT_FALSE(document.setNumber("a", 1));
    EXPECT_EQ(document.valueType(), -1);
    EXPECT_EQ(document.valueText(), "");
    EXPECT_EQ(document.elementText(0), "");
    EXPECT_EQ(document.numberValue(), 0);
    EXPECT_EQ(document.elementCount(), 0);
    // Preset so the checks can show that the call clears it even though nothing is found.
    std::vector<AnsiText> list{"stale"};
    EXPECT_EQ(document.memberNames(&list), 0);
    EXPECT_TRUE(list.empty());
    list = {"stale"};
    EXPECT_EQ(document.scalarValues(&list), 0);
    EXPECT_TRUE(list.empty());

    const auto sub = document.subDocument();
    // The object is still returned, so callers can use it without a null check.
    ASSERT_TRUE(sub);
    EXPECT_FALSE(sub->hasValue());
    EXPECT_FALSE(document.elementDocument(0)->hasValue());
    EXPECT_FALSE(document.copy()->hasValue());
}

} // namespace
} // namespace vocafen
