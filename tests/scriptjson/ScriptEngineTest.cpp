/*
 * Tests ScriptEngine, a JavaScript engine whose eval calls return the completion value as text,
 * boolean or number. Global declarations persist between calls on the same instance. Errors leave
 * empty results and fill lastError with number, source, description, line, column and text. Text
 * crosses in both directions as ANSI. The later tests load the helper script, check that it keeps
 * a native JSON or supplies one, and check isWellFormedJson on its own.
 */
#include "platform/ScriptEngine.h"

#include "platform/CodePage.h"
#include "scriptjson/HelperScript.h"

#include <gtest/gtest.h>

namespace vocafen::platform {
namespace {

constexpr std::int32_t kSyntaxError = -2146827286;    // 0x800A03EA
constexpr std::int32_t kTypeError = -2146823281;      // 0x800A138F
constexpr std::int32_t kReferenceError = -2146823279; // 0x800A1391
constexpr std::int32_t kRangeError = -2146823259;     // 0x800A13A5
// Both URIError and a thrown string report this number.
constexpr std::int32_t kUncaught = -2146823266;       // 0x800A139E

// Each test gets a fresh engine, and SetUp stops the test when create returned null.
class ScriptEngineTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(engine); }

    std::shared_ptr<ScriptEngine> engine = ScriptEngine::create();
};

TEST_F(ScriptEngineTest, YieldsCompletionValuesAsAsked) {
    struct Case {
        const char* code;
        const char* text;
        bool boolean;
        double number;
    };
    // Each row holds the text, boolean and number forms of one completion value. A declaration,
    // null, undefined and '' give empty text, false and 0. NaN gives the text "NaN" but false, and
    // non-numeric strings give 0.
    const Case cases[] = {
        {"if (true) { 7 }", "7", true, 7},
        {"var x = 1; x = '12'", "12", true, 12},
        {"if (x != null) { x = 3 } x + 1", "4", true, 4},
        {"var y = 3", "", false, 0},
        {"null", "", false, 0},
        {"undefined", "", false, 0},
        {"''", "", false, 0},
        {"'0'", "0", true, 0},
        {"'word'", "word", true, 0},
        {"NaN", "NaN", false, 0},
        {"[5]", "5", true, 5},
        {"[1, 2]", "1,2", true, 0},
        {"({})", "[object Object]", true, 0},
        {"true", "true", true, 1},
        {"-1.5e300", "-1.5e+300", true, -1.5e300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(engine->evalText(c.code), c.text);
        EXPECT_EQ(engine->evalBoolean(c.code), c.boolean);
        EXPECT_EQ(engine->evalNumber(c.code), c.number);
    }
    EXPECT_EQ(engine->lastError().number, 0);
}

// addCode and eval share the global scope. delete on a var-declared global returns false and keeps
// it.
TEST_F(ScriptEngineTest, KeepsGlobalDeclarationsBetweenRequests) {
    EXPECT_TRUE(engine->addCode("var kept = {a: 1}; function twice(n) { return 2 * n }"));
    engine->eval("var counter = 1");
    EXPECT_EQ(engine->evalNumber("twice(kept.a + counter)"), 4);
    EXPECT_FALSE(engine->evalBoolean("delete kept"));
    EXPECT_TRUE(engine->evalBoolean("kept != null"));
}

// typeof on an undeclared name gives "undefined" without raising an error, so each host object is
// shown to be absent.
TEST_F(ScriptEngineTest, OffersNothingOutsideTheLanguage) {
    for (const char* name : {"console", "print", "setTimeout", "XMLHttpRequest", "Qt", "require",
                             "gc", "quit", "importScripts"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(engine->evalText(std::string("typeof ") + name), "undefined");
    }
}

TEST_F(ScriptEngineTest, ErrorsYieldEmptyResultsAndStayReadable) {
    struct Case {
        const char* code;
        std::int32_t number;
        const char* source;
        std::int32_t line;
        const char* text;
    };
    // Lines count from 1, and CRLF is one break. text is the source line of the error. Stack
    // overflow reports RangeError at the line of the recursing function.
    const Case cases[] = {
        {"var a = (", kSyntaxError, "SyntaxError", 1, "var a = ("},
        {"1;\n\nvar b = {a:1)", kSyntaxError, "SyntaxError", 3, "var b = {a:1)"},
        {"missingName + 1", kReferenceError, "ReferenceError", 1, "missingName + 1"},
        {"var n = null;\r\nn.member", kTypeError, "TypeError", 2, "n.member"},
        {"new Array(-1)", kRangeError, "RangeError", 1, "new Array(-1)"},
        {"function f() { return f() + 1 }\nf()", kRangeError, "RangeError", 1,
         "function f() { return f() + 1 }"},
        {"decodeURIComponent('%')", kUncaught, "URIError", 1, "decodeURIComponent('%')"},
        {"throw 'boom'", kUncaught, "exception", 1, "throw 'boom'"},
    };
    // All four calls fail the same way, and each one sets the same error record.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_FALSE(engine->evalBoolean(c.code));
        EXPECT_EQ(engine->evalText(c.code), "");
        EXPECT_EQ(engine->evalNumber(c.code), 0);
        EXPECT_FALSE(engine->addCode(c.code));
        const ScriptError& error = engine->lastError();
        EXPECT_EQ(error.number, c.number);
        EXPECT_EQ(error.source, c.source);
        EXPECT_FALSE(error.description.empty());
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.text, c.text);
        EXPECT_EQ(error.helpFile, "");
        EXPECT_EQ(error.helpContext, 0);
    }
    // The engine goes on after errors, and the last error stays until the next.
    EXPECT_EQ(engine->evalText("'still ' + 'here'"), "still here");
    EXPECT_EQ(engine->lastError().description, "boom");
}

TEST_F(ScriptEngineTest, LocatesSyntaxErrorsByColumn) {
    engine->eval("var b = {a:1)");
    EXPECT_EQ(engine->lastError().column, 13);
    engine->eval("null.x");
    EXPECT_EQ(engine->lastError().column, 0);
}

// An Error that is only the completion value is converted through its toString and sets no error.
TEST_F(ScriptEngineTest, TellsAnErrorValueFromAThrownError) {
    EXPECT_EQ(engine->evalText("new Error('only a value')"), "Error: only a value");
    EXPECT_EQ(engine->lastError().number, 0);
}

// An exception thrown while converting the result counts as an error. Its message and number reach
// lastError, and the engine stays usable afterwards.
TEST_F(ScriptEngineTest, ConversionsThatThrowYieldEmptyResults) {
    EXPECT_EQ(engine->evalText("({toString: function () { throw new TypeError('no text') }})"), "");
    EXPECT_EQ(engine->lastError().description, "no text");
    EXPECT_EQ(engine->evalNumber("({valueOf: function () { throw new RangeError('none') }})"), 0);
    EXPECT_EQ(engine->lastError().number, kRangeError);
    EXPECT_EQ(engine->evalText("'usable'"), "usable");
}

// The two Chinese characters are two units inside the script. Text outside GBK survives through
// GB18030, and its first character arrives as U+2400 rather than as a substitute.
TEST_F(ScriptEngineTest, CarriesAnsiTextBothWays) {
    const AnsiText chinese = "合成"_ansi;
    const AnsiText outsideGbk = utf8ToAnsi("\xE2\x90\x80 \xF0\x9F\x98\x80"); // U+2400, U+1F600
    engine->eval("var t = '" + chinese + "'");
    EXPECT_EQ(engine->evalNumber("t.length"), 2);
    EXPECT_EQ(engine->evalText("t"), chinese);
    EXPECT_EQ(engine->evalText("'" + outsideGbk + "'"), outsideGbk);
    EXPECT_EQ(engine->evalNumber("'" + outsideGbk + "'.charCodeAt(0)"), 0x2400);
}

// The value is assigned as a string and never parsed as code, so ran stays false.
TEST_F(ScriptEngineTest, HandsDataToScriptWithoutRunningIt) {
    engine->eval("var ran = false");
    engine->setGlobalText("data", "'); ran = true; ('"_ansi + "表"_ansi);
    EXPECT_EQ(engine->evalText("data"), "'); ran = true; ('"_ansi + "表"_ansi);
    EXPECT_FALSE(engine->evalBoolean("ran"));
}

// The helper script leaves the native JSON functions in place, whose source shows native code, and
// adds toJSONString and parseJSON.
TEST_F(ScriptEngineTest, HelperScriptKeepsTheEnginesOwnJson) {
    ASSERT_TRUE(engine->addCode(AnsiText(vocafen::helperScript())));
    EXPECT_NE(engine->evalText("JSON.parse.toString()").find("native code"), AnsiText::npos);
    EXPECT_NE(engine->evalText("JSON.stringify.toString()").find("native code"), AnsiText::npos);
    EXPECT_EQ(engine->evalText("({a: [1, 'x']}).toJSONString()"), R"({"a":[1,"x"]})");
    EXPECT_EQ(engine->evalNumber("'{\"n\": 4}'.parseJSON().n"), 4);
}

// With JSON and Date.prototype.toJSON removed, the helper supplies both. The cases cover escaping,
// undefined and functions left out of objects but written as null in arrays, UTC dates, a key
// list, whitespace, a reviver, and malformed input.
TEST_F(ScriptEngineTest, HelperScriptBringsJsonToAnEngineWithout) {
    ASSERT_TRUE(engine->addCode("delete this.JSON; delete Date.prototype.toJSON"));
    ASSERT_EQ(engine->evalText("typeof JSON"), "undefined");
    ASSERT_TRUE(engine->addCode(AnsiText(vocafen::helperScript())));
    ASSERT_EQ(engine->evalText("typeof JSON.parse + typeof JSON.stringify"), "functionfunction");

    EXPECT_EQ(engine->evalText(R"(JSON.stringify({s: 'q"\\\n\u0001', n: [1.5, true, null,)"
                               R"( undefined], o: {}, f: function () {}, u: undefined}))"),
              R"({"s":"q\"\\\n\u0001","n":[1.5,true,null,null],"o":{}})");
    EXPECT_EQ(engine->evalText("JSON.stringify(new Date(Date.UTC(2020, 6, 20, 20, 0, 0)))"),
              R"("2020-07-20T20:00:00Z")");
    EXPECT_EQ(engine->evalText("JSON.stringify({a: 1, b: 2}, ['b'])"), R"({"b":2})");
    EXPECT_EQ(engine->evalText("JSON.stringify(JSON.parse("
                               R"(' { \"a\" : [ 1 , -2.5e1 , \"x\\u0041\\n\" ] , \"b\" : null } '))"
                               ")"),
              R"({"a":[1,-25,"xA\n"],"b":null})");
    EXPECT_EQ(engine->evalNumber("JSON.parse('[1, 2]', function (k, v) {"
                                 " return typeof v === 'number' ? v * 10 : v })[1]"),
              20);
    // Trailing text, empty text, unquoted keys, a trailing comma, an open string and a leading
    // zero each raise the syntax error number.
    for (const char* bad : {"'{\"a\":1} x'", "''", "'{a:1}'", "'[1,]'", "'\"open'", "'01'"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(engine->addCode(std::string("JSON.parse(") + bad + ")"));
        EXPECT_EQ(engine->lastError().number, kSyntaxError);
    }
    EXPECT_EQ(engine->evalText("({a: 1}).toJSONString()"), R"({"a":1})");
}

// Only an object or array, with at most whitespace around it, is accepted. Bare strings, numbers,
// scripts and empty text are rejected.
TEST(IsWellFormedJson, AcceptsOnlyAJsonObjectOrArray) {
    struct Case {
        AnsiText text;
        bool wellFormed;
    };
    const Case cases[] = {
        {R"({"access_token":"24.abc","expires_in":2592000})", true},
        {" [1, {\"a\": null}]\r\n", true},
        {R"({"name":")" + "合成"_ansi + R"("})", true},
        {"{}", true},
        {R"({"a":1} trailing)", false},
        {R"({"a":1}{"b":2})", false},
        {R"({"a":1)", false},
        {"{a:1}", false},
        {"alert(1)", false},
        {"\"alert(1)\"", false},
        {"42", false},
        {"", false},
        {"   ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isWellFormedJson(c.text), c.wellFormed);
    }
}

} // namespace
} // namespace vocafen::platform
