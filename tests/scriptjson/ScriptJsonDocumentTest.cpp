/*
 * Tests for ScriptJsonDocument, which keeps JSON in a script engine under the global `da` and
 * reads and writes it through paths relative to that global. Most tests fill a table of cases and
 * run each one under SCOPED_TRACE, so a failure names its input. Values go in three ways: by load,
 * by setValue as text or as raw script, and by element calls. They come back as JSON, as script
 * text, as type codes, counts and lists, or as sub-documents. Later tests rely on each load
 * starting a fresh engine and on copies sharing one engine until one of them loads.
 */
#include "scriptjson/ScriptJsonDocument.h"

#include "platform/CodePage.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace vocafen {
namespace {

// The error number load reports for malformed JSON. The test below checks it together with the
// source "SyntaxError".
constexpr std::int32_t kSyntaxError = -2146827286;

// A document loaded from `json`, which must load.
class LoadedDocument : public ScriptJsonDocument {
public:
    // A failed load is reported together with the JSON text, and the test then goes on with
    // whatever the document holds.
    explicit LoadedDocument(const AnsiText& json) { EXPECT_TRUE(load(json)) << json; }
};

// Path "" reads the whole document and a missing member reads as "". After a failed load, an empty
// non-raw text reads as "" but every other input reads as "null". A raw "word" loads as a string,
// while a non-raw one is run as script and fails. A loaded "null" counts as a failed load.
TEST(ScriptJsonDocument, LoadsTextsAndReadsTheirJson) {
    struct Case {
        AnsiText text;
        bool raw;
        bool loads;
        AnsiText path;
        AnsiText json;
    };
    // Has no whitespace, so reading path "" must give it back byte for byte, unlike the spaced
    // case that comes back compacted.
    const AnsiText token = R"({"access_token":"abc","expires_in":2592000})";
    const Case cases[] = {
        {token, false, true, "access_token", R"("abc")"},
        {token, false, true, "expires_in", "2592000"},
        {token, false, true, "", token},
        {token, true, true, "access_token", R"("abc")"},
        {R"( { "a" : [ 1 , 2 ] , "b" : { "c" : null } } )", false, true, "",
         R"({"a":[1,2],"b":{"c":null}})"},
        {"[10,20,30]", false, true, "[1]", "20"},
        {R"({"t":")" + "合成"_ansi + R"("})", false, true, "t", "\"" + "合成"_ansi + "\""},
        // A backslash that came in as data is escaped as usual...
        {R"({"a":"x\\y"})", false, true, "a", R"("x\\y")"},
        // ...while U+2400 reads back as the backslash it stands for.
        {R"({"a":"x\u2400y"})", false, true, "a", R"("x\y")"},
        {token, false, true, "missing", ""},
        {"", false, false, "", ""},
        {"", true, false, "", "null"},
        {R"("word")", true, true, "", R"("word")"},
        {R"("word")", false, false, "", "null"},
        {R"({"a":)", false, false, "", "null"},
        {"null", false, false, "", "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + (c.raw ? " raw, path " : ", path ") + c.path);
        ScriptJsonDocument document;
        // Each case gets a fresh document, so no load follows another here.
        EXPECT_EQ(document.load(c.text, c.raw), c.loads);
        EXPECT_EQ(document.jsonText(c.path), c.json);
    }
}

// An empty document reads as "{}". A global set by script is gone after the next load, so each
// load starts a new engine.
TEST(ScriptJsonDocument, StartsEmptyAndEveryLoadStartsAfresh) {
    ScriptJsonDocument document;
    EXPECT_EQ(document.jsonText(), "{}");
    ASSERT_TRUE(document.load(R"({"a":1})"));
    // Defines a global outside `da`, so the check after the next load can tell whether the engine
    // was replaced.
    document.engineObject()->eval("var leftover = 1");
    ASSERT_TRUE(document.load(R"({"b":2})"));
    EXPECT_EQ(document.jsonText(), R"({"b":2})");
    EXPECT_EQ(document.engineObject()->evalText("typeof leftover"), "undefined");

    // A failed load loses the earlier document; the next good one works again.
    EXPECT_FALSE(document.load("{broken"));
    // After a failed load the document holds nothing, not the earlier {"a":1}.
    EXPECT_FALSE(document.hasValue());
    EXPECT_TRUE(document.load("[1]"));
    EXPECT_EQ(document.jsonText(), "[1]");
}

// 1000 levels of brackets load and read back intact, while 100000 levels fail with a nonzero error
// number and leave a document that reads as "null".
TEST(ScriptJsonDocument, DeepNestingLoadsOrFailsCleanly) {
    const auto nested = [](std::size_t depth) {
        return AnsiText(depth, '[') + AnsiText(depth, ']');
    };
    ScriptJsonDocument document;
    ASSERT_TRUE(document.load(nested(1000)));
    // With a null list it only counts. Nested empty arrays hold no scalars, so the count is 0.
    EXPECT_EQ(document.scalarValues(nullptr, "", true), 0);
    EXPECT_EQ(document.jsonText(), nested(1000));

    ScriptErrorInfo info;
    EXPECT_FALSE(document.load(nested(100000), false, &info));
    EXPECT_NE(info.number, 0);
    EXPECT_EQ(document.jsonText(), "null");
}

TEST(ScriptJsonDocument, LoadReportsTheScriptErrorWhenAsked) {
    ScriptJsonDocument document;
    ScriptErrorInfo info;
    EXPECT_FALSE(document.load(R"({"a":1)", false, &info));
    EXPECT_EQ(info.number, kSyntaxError);
    EXPECT_EQ(info.source, "SyntaxError");
    EXPECT_FALSE(info.description.empty());
    EXPECT_EQ(info.text, R"(var da = eval({"a":1))");
    EXPECT_EQ(info.line, 1);
    EXPECT_GT(info.column, 0);

    // Missing globals are errors too: eval runs a loaded string's content.
    EXPECT_FALSE(document.load(R"("word")", false, &info));
    // Running "word" fails as an unknown name, and the description names it.
    EXPECT_NE(info.number, 0);
    EXPECT_NE(info.description.find("word"), AnsiText::npos);

    // A successful load clears every field of `info` that an earlier failure had set.
    EXPECT_TRUE(document.load(R"({"a":1})", false, &info));
    EXPECT_EQ(info.number, 0);
    EXPECT_EQ(info.description, "");
    EXPECT_EQ(info.text, "");
    EXPECT_EQ(info.line, 0);
}

// expandPath puts "da." in front of a path, but a leading "[0]" is attached with no dot, and "da"
// or "da.x" are left as they are. "da.y" is not a member of `da`, so it becomes "da.da.y", and
// "data.x" is not a "da" prefix either. The path is rewritten even when nothing is there, and the
// return value tells whether a non-null value exists.
TEST(ScriptJsonDocument, ExpandsPathsAgainstTheDocument) {
    struct Case {
        AnsiText path;
        AnsiText expanded;
        bool present;
    };
    const Case cases[] = {
        {"", "da", true},
        {"[0]", "da[0]", false},
        {"a.b", "da.a.b", true},
        {"a.missing", "da.a.missing", false},
        {"n", "da.n", false}, // null counts as no value
        {"x", "da.x", true},
        {"da", "da", true},
        {"da.x", "da.x", true},
        {"da.y", "da.da.y", false},
        {"data.x", "da.data.x", false},
    };
    LoadedDocument document(R"({"x":1,"a":{"b":2},"n":null})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        AnsiText path = c.path;
        EXPECT_EQ(document.expandPath(path), c.present);
        EXPECT_EQ(path, c.expanded);
        EXPECT_EQ(document.hasValue(c.path), c.present);
    }
}

// setValue stores its text as a string that reads back unchanged. Quotes, CR/LF and line
// separators survive, and a backslash in the text shows as a single backslash in the JSON form. A
// double-byte character whose second byte is 0x5C must not be taken as a backslash. Text shaped
// like script must stay data, so no "injected" member appears.
TEST(ScriptJsonDocument, StoresTextsExactly) {
    struct Case {
        AnsiText text;
        AnsiText json;
    };
    const AnsiText doubleByteBackslash = "昞"_ansi; // its second byte is 0x5C
    ASSERT_EQ(doubleByteBackslash, "\x95\x5C");
    const AnsiText lineSeparator = platform::utf8ToAnsi("\xE2\x80\xA8");
    const Case cases[] = {
        {"hello", R"("hello")"},
        {"", R"("")"},
        {"it's \"q\"\r\n a\\b", R"("it's \"q\"\r\n a\b")"},
        {"a\\b", R"("a\b")"},
        {"\\\\'", R"("\\'")"},
        {doubleByteBackslash + "'" + doubleByteBackslash,
         "\"" + doubleByteBackslash + "'" + doubleByteBackslash + "\""},
        {"line" + lineSeparator + "end", "\"line" + lineSeparator + "end\""},
        {"'; da.injected = 1; '", R"("'; da.injected = 1; '")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScriptJsonDocument document;
        // For the empty text the return value is not checked, only what reads back.
        EXPECT_TRUE(document.setValue("t", c.text) || c.text.empty());
        EXPECT_EQ(document.valueText("t"), c.text);
        EXPECT_EQ(document.jsonText("t"), c.json);
        // valueText with its flag set gives the same JSON form as jsonText.
        EXPECT_EQ(document.valueText("t", true), c.json);
        EXPECT_EQ(document.documentText(), R"({"t":)" + c.json + "}");
        EXPECT_FALSE(document.hasValue("injected"));
    }
}

// A raw object set at an object merges member by member. Nested objects merge, arrays append ([1]
// with [2,3] gives [1,2,3]), scalars and null are replaced, and new members go after the existing
// ones.
TEST(ScriptJsonDocument, RawValuesMergeIntoObjects) {
    LoadedDocument document(
        R"({"s":"old","keep":true,"o":{"x":1,"y":"y"},"list":[1],"n":5,"z":null})");
    EXPECT_TRUE(document.setValue(
        "", R"({"s":"new","add":2,"o":{"y":"Y","w":3},"list":[2,3],"n":6,"z":{"q":1}})", true));
    EXPECT_EQ(document.jsonText(),
              R"({"s":"new","keep":true,"o":{"x":1,"y":"Y","w":3},"list":[1,2,3],"n":6,)"
              R"("z":{"q":1},"add":2})");
}

// A raw value is run as script, so "1 + 1" stores 2, and it replaces anything that is not an
// object. An empty raw value keeps an object but turns a string into {}. An array merged into an
// object adds index keys, and "0" sorts ahead of "b". A path starting with "da.", a missing parent
// or a broken value each leave the document unchanged.
TEST(ScriptJsonDocument, RawValuesReplaceOtherValues) {
    struct Case {
        AnsiText json;
        AnsiText path;
        AnsiText value;
        bool stored;
        AnsiText after;
    };
    const Case cases[] = {
        {R"({"a":[1,2]})", "a", "[3]", true, R"({"a":[3]})"},
        {R"({"a":"s"})", "a", R"({"b":1})", true, R"({"a":{"b":1}})"},
        {"{}", "a", "5", true, R"({"a":5})"},
        {"{}", "a", "1 + 1", true, R"({"a":2})"},
        {R"({"a":{"b":1}})", "a", "", true, R"({"a":{"b":1}})"},
        {R"({"a":"s"})", "a", "", true, R"({"a":{}})"},
        {R"({"a":{"b":1}})", "a", "[1]", true, R"({"a":{"0":1,"b":1}})"},
        {"{}", "x", "true", true, R"({"x":true})"},
        {"{}", "da.x", "1", false, "{}"},
        {"{}", "missing.child", "1", false, "{}"},
        {"{}", "a", "{broken", false, "{}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json + " " + c.path + " = " + c.value);
        LoadedDocument document(c.json);
        EXPECT_EQ(document.setValue(c.path, c.value, true), c.stored);
        EXPECT_EQ(document.jsonText(), c.after);
    }
}

// The script gives the text "[1,2]", which is stored as the array it spells, not as a string. A
// missing parent fails without changing what is there.
TEST(ScriptJsonDocument, SetsScriptValues) {
    ScriptJsonDocument document;
    EXPECT_TRUE(document.setScriptValue("a", "'[' + [1, 2] + ']'"));
    EXPECT_EQ(document.jsonText("a"), "[1,2]");
    EXPECT_FALSE(document.setScriptValue("missing.child", "1"));
    EXPECT_EQ(document.jsonText(), R"({"a":[1,2]})");
}

// Type codes as asserted: 6 string, 5 array, 4 object (the root too), 2 number, 1 boolean, and 0
// for null or for a missing member of an existing object. A Date and a path whose parent is
// missing give -1.
TEST(ScriptJsonDocument, TellsValueTypes) {
    LoadedDocument document(R"({"s":"x","a":[],"o":{},"n":1.5,"b":false,"z":null})");
    ASSERT_TRUE(document.setScriptValue("d", "new Date(0)"));
    const std::pair<AnsiText, std::int32_t> cases[] = {
        {"s", 6},
        {"a", 5},
        {"o", 4},
        {"", 4},
        {"n", 2},
        {"b", 1},
        {"z", 0},
        {"missing", 0},
        {"a[0]", 0},
        {"d", -1},
        {"missing.child", -1},
    };
    for (const auto& [path, type] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(document.valueType(path), type);
    }
}

// memberNames clears its list before filling it, so "stale" never survives, and names keep
// insertion order, multibyte ones included. It returns the count even with a null list.
// elementCount is nonzero only for arrays.
TEST(ScriptJsonDocument, ListsMembersAndCountsElements) {
    const AnsiText name = "名字"_ansi;
    LoadedDocument document(R"({"o":{"a":1,")" + name + R"(":{"c":2}},"arr":[1,2],"s":"x"})");
    struct Case {
        AnsiText path;
        std::vector<AnsiText> names;
        std::int32_t elements;
    };
    const Case cases[] = {
        {"o", {"a", name}, 0}, {"", {"o", "arr", "s"}, 0}, {"arr", {}, 2},
        {"s", {}, 0},          {"missing", {}, 0},         {"missing.x", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::vector<AnsiText> names{"stale"};
        EXPECT_EQ(document.memberNames(&names, c.path), static_cast<std::int32_t>(c.names.size()));
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(document.memberNames(nullptr, c.path), static_cast<std::int32_t>(c.names.size()));
        EXPECT_EQ(document.elementCount(c.path), c.elements);
    }
}

TEST(ScriptJsonDocument, AppendsSetsAndRemovesElements) {
    LoadedDocument document(R"({"o":{"k":1},"list":[1,2,3]})");
    // Appending to a missing member creates an array there. Appending to the object "o" replaces
    // it with a one-element array.
    EXPECT_TRUE(document.appendElement("first", "fresh"));
    EXPECT_TRUE(document.appendElement("x", "o"));
    // With the fourth argument set, the element goes in at the front: [1,2,3] becomes [0,1,2,3].
    EXPECT_TRUE(document.appendElement("0", "list", true, true));
    EXPECT_TRUE(document.appendElement("{\"n\":4}", "list", true));
    EXPECT_EQ(document.jsonText(), R"({"o":["x"],"list":[0,1,2,3,{"n":4}],"fresh":["first"]})");
    EXPECT_FALSE(document.appendElement("1", "missing.child", true));

    // Texts go in as setValue stores them: quotes, line ends and backslashes kept.
    EXPECT_TRUE(document.appendElement("it's\r\na\\b", "o"));
    // setElement stores the text as a string, so its quotes and parentheses cannot end the script
    // it is written into.
    EXPECT_TRUE(document.setElement(0, "o", "'); da.injected = ('"));
    EXPECT_EQ(document.jsonText("o"), R"(["'); da.injected = ('","it's\r\na\b"])");
    EXPECT_EQ(document.elementText(1, "o"), "it's\r\na\\b");
    EXPECT_FALSE(document.hasValue("injected"));
    EXPECT_TRUE(document.setElement(1, "o", "[true]", true));
    EXPECT_EQ(document.jsonText("o"), R"(["'); da.injected = ('",[true]])");

    EXPECT_TRUE(document.removeElement(0, "list"));
    EXPECT_EQ(document.jsonText("list"), R"([1,2,3,{"n":4}])");
    // Index 9 is past the end of the four elements, so nothing is removed. The return value is not
    // checked.
    document.removeElement(9, "list");
    EXPECT_EQ(document.jsonText("list"), R"([1,2,3,{"n":4}])");
    EXPECT_FALSE(document.removeElement(0, "o[1][0]")); // true has no splice
}

// Without the JSON flag an element reads as script text: an object as "[object Object]", null and
// out-of-range indexes (9, -1) as "". With the flag it reads as JSON, and out-of-range indexes
// still give "".
TEST(ScriptJsonDocument, ReadsElementsAsTextOrJson) {
    ScriptJsonDocument document;
    ASSERT_TRUE(document.appendElement("a\\b", "list"));
    ASSERT_TRUE(document.appendElement("5", "list", true));
    ASSERT_TRUE(document.appendElement("true", "list", true));
    ASSERT_TRUE(document.appendElement("{\"k\":[1,2]}", "list", true));
    ASSERT_TRUE(document.appendElement("null", "list", true));
    struct Case {
        std::int32_t index;
        AnsiText text;
        AnsiText json;
    };
    const Case cases[] = {
        {0, "a\\b", R"("a\b")"},
        {1, "5", "5"},
        {2, "true", "true"},
        {3, "[object Object]", R"({"k":[1,2]})"},
        {4, "", "null"},
        {9, "", ""},
        {-1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(document.elementText(c.index, "list"), c.text);
        EXPECT_EQ(document.elementText(c.index, "list", true), c.json);
    }
    // An array read as text comes out comma-joined.
    EXPECT_EQ(document.valueText("list[3].k"), "1,2");
}

TEST(ScriptJsonDocument, RemovesValuesButNotTheDocument) {
    LoadedDocument document(R"({"a":1,"b":2})");
    EXPECT_TRUE(document.removeValue("a"));
    // The root itself cannot be removed. reset is the way to empty the document.
    EXPECT_FALSE(document.removeValue(""));
    EXPECT_FALSE(document.removeValue("missing.child"));
    EXPECT_EQ(document.jsonText(), R"({"b":2})");
    EXPECT_TRUE(document.reset());
    EXPECT_EQ(document.documentText(), "{}");
}

// Each number, including the smallest denormal, -0 with its sign, and infinity, must read back bit
// for bit and keep the number type.
TEST(ScriptJsonDocument, NumbersReadBackUnchanged) {
    const double numbers[] = {1.5,
                              0.1,
                              -2.5e-7,
                              1e300,
                              123456789012345680000.0,
                              4294967296.0,
                              5e-324,
                              -0.0,
                              std::numeric_limits<double>::infinity()};
    ScriptJsonDocument document;
    for (const double number : numbers) {
        SCOPED_TRACE(number);
        // For -0 the return value is not checked, only what reads back.
        EXPECT_TRUE(document.setNumber("n", number) || number == 0);
        EXPECT_EQ(document.numberValue("n"), number);
        EXPECT_EQ(std::signbit(document.numberValue("n")), std::signbit(number));
        EXPECT_EQ(document.valueType("n"), 2);
    }
    EXPECT_TRUE(document.setNumber("n", 1.5));
    EXPECT_EQ(document.jsonText("n"), "1.5");
    // NaN is refused. Afterwards "n" still has the number type but reads as 0, not as the earlier
    // 1.5.
    EXPECT_FALSE(document.setNumber("n", std::nan("")));
    EXPECT_EQ(document.numberValue("n"), 0);
    EXPECT_EQ(document.valueType("n"), 2);
    ASSERT_TRUE(document.setValue("s", "12"));
    // A string holding digits reads as its number, 12.
    EXPECT_EQ(document.numberValue("s"), 12);
    EXPECT_EQ(document.numberValue("missing.child"), 0);
}

// Without recursion only direct scalars count, so {"s":"in"} is skipped. With recursion nested
// values come in document order. null and {} add nothing, and U+2400 reads back as a backslash.
TEST(ScriptJsonDocument, ListsScalarValues) {
    struct Case {
        AnsiText json;
        bool recursive;
        std::vector<AnsiText> values;
    };
    const Case cases[] = {
        {R"({"n":1,"o":{"s":"in"},"s":"out"})", false, {"1", "out"}},
        {R"({"n":1,"o":{"s":"in"},"s":"out"})", true, {"1", "in", "out"}},
        {R"([1.5,[2,"x",null],true,{}])", true, {"1.5", "2", "x", "true"}},
        {"{}", true, {}},
        {R"({"s":"x\u2400y"})", false, {"x\\y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        LoadedDocument document(c.json);
        std::vector<AnsiText> values{"stale"};
        EXPECT_EQ(document.scalarValues(&values, "", c.recursive),
                  static_cast<std::int32_t>(c.values.size()));
        EXPECT_EQ(values, c.values);
    }
    ScriptJsonDocument document;
    ASSERT_TRUE(document.setValue("p", "a\\b"));
    std::vector<AnsiText> values;
    EXPECT_EQ(document.scalarValues(&values), 1);
    EXPECT_EQ(values, std::vector<AnsiText>{"a\\b"});
    EXPECT_EQ(document.scalarValues(&values, "missing.child"), 0);
}

// A sub-document holds its own copy: a change on either side leaves the other as it was.
// Out-of-range elements and missing members give an empty sub-document rather than null. String
// values are passed as data, so no script in them runs in any engine.
TEST(ScriptJsonDocument, SubDocumentsHoldTheirOwnCopy) {
    LoadedDocument document(R"({"o":{"a":1,"b":[true,null]},"list":[{"k":"v"},2],"s":"ran = 1"})");
    // A text that would break out of its string were it read back as script.
    const AnsiText tricky = "x\\\",b:ran = 1})//";
    ASSERT_TRUE(document.setValue("t", tricky));

    const auto member = document.subDocument("o");
    ASSERT_TRUE(member);
    EXPECT_EQ(member->jsonText(), R"({"a":1,"b":[true,null]})");
    EXPECT_TRUE(member->setValue("a", "changed"));
    EXPECT_TRUE(document.setValue("o.b", "changed too"));
    EXPECT_EQ(member->jsonText(), R"({"a":"changed","b":[true,null]})");
    EXPECT_EQ(document.jsonText("o"), R"({"a":1,"b":"changed too"})");

    const auto element = document.elementDocument(0, "list");
    EXPECT_EQ(element->jsonText(), R"({"k":"v"})");
    EXPECT_EQ(document.elementDocument(1, "list")->jsonText(), "2");
    EXPECT_FALSE(document.elementDocument(9, "list")->hasValue());
    EXPECT_FALSE(document.subDocument("missing")->hasValue());

    // Strings travel as data: never run, backslashes kept.
    const auto text = document.subDocument("s");
    EXPECT_EQ(text->jsonText(), R"("ran = 1")");
    const auto stored = document.subDocument("t");
    EXPECT_EQ(stored->valueText(), tricky);
    EXPECT_EQ(stored->jsonText(), document.jsonText("t"));
    for (ScriptJsonDocument* sub : {text.get(), stored.get()})
        EXPECT_EQ(sub->engineObject()->evalText("typeof ran"), "undefined");
    EXPECT_EQ(document.engineObject()->evalText("typeof ran"), "undefined");
}

// copy() shares the engine, so writes through either object show in both. After the copy loads, it
// has an engine of its own and the original keeps its content.
TEST(ScriptJsonDocument, CopiesShareTheEngineUntilOneLoads) {
    ScriptJsonDocument document;
    ASSERT_TRUE(document.setValue("a", "1"));
    auto copy = document.copy();
    EXPECT_EQ(copy->engineObject(), document.engineObject());
    EXPECT_TRUE(copy->setValue("b", "2"));
    EXPECT_TRUE(document.setValue("c", "3"));
    EXPECT_EQ(document.jsonText(), R"({"a":"1","b":"2","c":"3"})");
    EXPECT_EQ(copy->jsonText(), document.jsonText());

    EXPECT_TRUE(copy->load(R"({"new":true})"));
    EXPECT_NE(copy->engineObject(), document.engineObject());
    EXPECT_EQ(document.jsonText(), R"({"a":"1","b":"2","c":"3"})");

    // The engine outlives the documents as long as someone holds it.
    auto engine = document.engineObject();
    // A second destroy does nothing more. After it the document reads as "" and refuses writes.
    document.destroy();
    document.destroy();
    EXPECT_EQ(document.jsonText(), "");
    EXPECT_FALSE(document.setValue("a", "1"));
    // A caller still holding the engine can read the values it kept.
    EXPECT_EQ(engine->evalText("da.a"), "1");
    EXPECT_EQ(copy->jsonText(), R"({"new":true})");
}

} // namespace
} // namespace vocafen
