/*
 * Implements a JSON document by composing short script snippets and running them in a
 * platform::ScriptEngine, where the document is a global variable (variableName_). Each operation
 * first turns the caller's path into a full expression via expandPath or expanded, then joins it
 * with fixed script pieces. Text values enter through quotedText, which stores backslashes as
 * U+2400, and leave through backToBackslashes. Both rely on the globals str_Code and str_reg,
 * which initEngine defines after running the helper script. Copies share one engine and one
 * variable name. Sub-documents get their own engine and receive the value as JSON text parsed
 * there.
 */
#include "scriptjson/ScriptJsonDocument.h"

#include "platform/CodePage.h"
#include "scriptjson/HelperScript.h"
#include "text/SplitText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace vocafen {
namespace {

// Turns `value` into the body of a single-quoted script string that reads back
// as exactly `value`. Works on characters, not bytes, so a double-byte
// character whose second byte is a backslash's stays that character. Line and
// paragraph separators are escaped too, since the engine ends a line at them.
AnsiText escapeForQuotes(const AnsiText& value) {
    // Escaping runs on UTF-16 characters, so trail bytes of GB18030 characters are never mistaken
    // for ASCII quotes or backslashes.
    const std::u16string text = platform::ansiToUtf16(value);
    std::u16string escaped;
    escaped.reserve(text.size() + text.size() / 8);
    for (const char16_t c : text) {
        switch (c) {
        case u'\\':
            escaped += u"\\\\";
            break;
        case u'\'':
            escaped += u"\\'";
            break;
        case u'"':
            escaped += u"\\\"";
            break;
        case u'\r':
            escaped += u"\\r";
            break;
        case u'\n':
            escaped += u"\\n";
            break;
        case u'\u2028':
            escaped += u"\\u2028";
            break;
        case u'\u2029':
            escaped += u"\\u2029";
            break;
        default:
            escaped += c;
        }
    }
    return platform::utf16ToAnsi(escaped);
}

// A script string expression for a caller's text, with its backslashes stored
// as U+2400 so that JSON.stringify leaves them alone.
AnsiText quotedText(const AnsiText& value) {
    // Example: the text a\b escapes to a\\b, and the script 'a\\b'.replace(/\\/g, str_Code)
    // evaluates to a, U+2400, b. The regex matches one backslash.
    return "'" + escapeForQuotes(value) + "'.replace(/\\\\/g, str_Code)";
}

// Clamps to the int32 range. NaN fails the first test and is not negative, so it gives 0. Negative
// infinity gives the minimum, and 3.9 truncates to 3.
std::int32_t toInt32(double number) {
    if (!(number > std::numeric_limits<std::int32_t>::min()))
        return number < 0 ? std::numeric_limits<std::int32_t>::min() : 0;
    if (number >= std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(number);
}

// The shortest decimal text that script reads back as the same number.
AnsiText numberText(double number) {
    if (std::isnan(number))
        return "NaN";
    if (std::isinf(number))
        return number < 0 ? "-Infinity" : "Infinity";
    char buffer[32];
    // std::to_chars without a precision gives the shortest text that reads back as the same
    // double; 32 bytes fit any such result.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return AnsiText(buffer, result.ptr);
}

AnsiText backToBackslashes(const AnsiText& expression) {
    // The script '\\' is a single backslash, so every U+2400 in the evaluated string turns back
    // into a backslash.
    return expression + ".replace(str_reg, '\\\\')";
}

// Where a sub-document's JSON text waits in its new engine while it is parsed.
constexpr char kTransferVariable[] = "str_load";

// The count is taken before the pieces are moved; a null list means the caller wants only the
// count.
std::int32_t countInto(std::vector<AnsiText>* list, std::vector<AnsiText> pieces) {
    const auto count = static_cast<std::int32_t>(pieces.size());
    if (list != nullptr)
        *list = std::move(pieces);
    return count;
}

} // namespace

ScriptJsonDocument::ScriptJsonDocument() : variableName_("da") {
    initEngine();
}

ScriptJsonDocument::ScriptJsonDocument(SharedEngine, AnsiText variableName,
                                       std::shared_ptr<platform::ScriptEngine> engine)
    : variableName_(std::move(variableName)), engine_(std::move(engine)) {}

ScriptJsonDocument::~ScriptJsonDocument() {
    // The qualified call names this class's destroy; the engine is released when the last document
    // sharing it lets go.
    ScriptJsonDocument::destroy();
}

void ScriptJsonDocument::destroy() {
    engine_.reset();
    variableName_.clear();
}

std::unique_ptr<ScriptJsonDocument> ScriptJsonDocument::copy() const {
    // The copy uses the same variable name on the same engine, so both address the same global
    // value.
    return std::make_unique<ScriptJsonDocument>(SharedEngine{}, variableName_, engine_);
}

void ScriptJsonDocument::initEngine() {
    // The engine needs no per-thread component set-up, and nothing gives one back
    // in destroy.
    engine_ = platform::ScriptEngine::create();
    if (!engine_)
        return;
    // The helper script must run first, because the operations call its functions. The next
    // statement sets the document to {} and defines str_Code as U+2400 (9216) with a global regex
    // for it.
    engine_->addCode(AnsiText(helperScript()));
    engine_->eval("var " + variableName_ +
                  " = {}, str_Code = String.fromCharCode(9216), str_reg = new RegExp(str_Code, "
                  "'g')");
    // Records how many requests set-up took, so load can tell an engine that has run nothing
    // since.
    setUpRequestCount_ = engine_->requestCount();
}

bool ScriptJsonDocument::load(const AnsiText& text, bool raw, ScriptErrorInfo* errorInfo) {
    // An engine fresh from its set-up that no one else holds is just what a new
    // one would be; keeping it spares running the helper script twice.
    const bool freshAndOwn =
        engine_ && engine_.use_count() == 1 && engine_->requestCount() == setUpRequestCount_;
    if (engine_ && !freshAndOwn) {
        engine_.reset();
        initEngine();
    }
    if (!engine_)
        return false;
    // The variable is set to null first, so a load that throws leaves null and the final check
    // yields false.
    engine_->eval("var " + variableName_ + " = null");
    if (raw)
        engine_->addCode("var " + variableName_ + " = " + text);
    else
        engine_->addCode("var " + variableName_ + " = eval(" + text + ")");
    if (errorInfo != nullptr)
        *errorInfo = engine_->lastError();
    return engine_->evalBoolean(variableName_ + " != null");
}

bool ScriptJsonDocument::reset() {
    // The completion value is the new empty object, which is truthy, so this yields true whenever
    // an engine exists.
    return engine_ && engine_->evalBoolean(variableName_ + " = {}");
}

AnsiText ScriptJsonDocument::documentText() {
    if (!engine_)
        return {};
    return engine_->evalText(backToBackslashes("JSON.stringify(" + variableName_ + ")"));
}

bool ScriptJsonDocument::setValue(const AnsiText& path, const AnsiText& value, bool raw) {
    AnsiText target = path;
    // The path is expanded before the engine check; expandPath itself returns false without an
    // engine.
    const bool present = expandPath(target);
    if (!engine_)
        return false;
    if (!raw)
        return engine_->evalBoolean(target + " = " + quotedText(value));

    // An empty raw value stands for an empty object, whether merged or assigned.
    const AnsiText source = value.empty() ? AnsiText("{}") : value;
    // The tag tells a plain object from arrays and other objects, all of which typeof would report
    // as object.
    const AnsiText tag = engine_->evalText("Object.prototype.toString.call(" + target + ")");
    if (present && tag == "[object Object]")
        return engine_->evalBoolean(target + " = get__extend(" + target + ", " + source + ")");
    return engine_->evalBoolean(target + " = eval(" + source + ")");
}

bool ScriptJsonDocument::setScriptValue(const AnsiText& path, const AnsiText& script) {
    const AnsiText target = expanded(path);
    return engine_ && engine_->evalBoolean(target + " = eval(" + script + ")");
}

bool ScriptJsonDocument::expandPath(AnsiText& path) {
    if (!engine_)
        return false;
    // A path already in full form is kept only if it names a non-null value. Otherwise it gets a
    // prefix, for example "result.list[2]" becomes "da.result.list[2]", "[0]" becomes "da[0]" and
    // "" becomes "da".
    if (path.starts_with(variableName_) && engine_->evalBoolean(path + " != null"))
        return true;
    if (path.empty())
        path = variableName_;
    else if (path.front() == '[')
        path = variableName_ + path;
    else
        path = variableName_ + "." + path;
    return engine_->evalBoolean(path + " != null");
}

bool ScriptJsonDocument::hasValue(const AnsiText& path) {
    AnsiText target = path;
    return expandPath(target);
}

std::int32_t ScriptJsonDocument::valueType(const AnsiText& path) {
    const AnsiText target = expanded(path);
    if (!engine_)
        return -1;
    // Loose equality with null catches both null and undefined, so missing members give 0.
    if (engine_->evalBoolean(target + " == null"))
        return 0;
    // A path that throws makes evalText yield an empty text, which matches no tag, so the result
    // is -1.
    const AnsiText tag = engine_->evalText("Object.prototype.toString.call(" + target + ")");
    if (tag == "[object String]")
        return 6;
    if (tag == "[object Array]")
        return 5;
    if (tag == "[object Object]")
        return 4;
    if (tag == "[object Number]")
        return 2;
    if (tag == "[object Boolean]")
        return 1;
    return -1;
}

AnsiText ScriptJsonDocument::valueText(const AnsiText& path, bool asJson) {
    const AnsiText target = expanded(path);
    if (!engine_)
        return {};
    if (asJson)
        return engine_->evalText(backToBackslashes("JSON.stringify(" + target + ")"));
    // toString throws on null or undefined, which makes evalText yield an empty text.
    return engine_->evalText(backToBackslashes(target + ".toString()"));
}

std::int32_t ScriptJsonDocument::memberNames(std::vector<AnsiText>* names, const AnsiText& path) {
    const AnsiText target = expanded(path);
    // The helper returns the member names joined by CR LF; an empty list splits into no names.
    const AnsiText list = engine_ ? engine_->evalText("get__name_All(" + target + ")") : AnsiText();
    return countInto(names, splitText(list, "\r\n"));
}

std::int32_t ScriptJsonDocument::elementCount(const AnsiText& path) {
    const AnsiText target = expanded(path);
    if (!engine_)
        return 0;
    // A NaN count becomes 0 through evalNumber, and any other value is clamped to int32.
    return toInt32(engine_->evalNumber("get__count(" + target + ")"));
}

std::unique_ptr<ScriptJsonDocument> ScriptJsonDocument::subDocument(const AnsiText& path) {
    return documentFromJson(expanded(path));
}

bool ScriptJsonDocument::appendElement(const AnsiText& value, const AnsiText& path, bool raw,
                                       bool atFront) {
    const AnsiText target = expanded(path);
    if (!engine_)
        return false;
    const AnsiText element = raw ? value : quotedText(value);
    // A value that is not an array, including a missing one, is replaced by an empty array first.
    // push and unshift complete with the new length, which is at least 1 and so yields true.
    return engine_->evalBoolean("if (Object.prototype.toString.call(" + target +
                                ") != '[object Array]') { " + target + " = new Array() } " +
                                target + (atFront ? ".unshift(" : ".push(") + element + ")");
}

std::unique_ptr<ScriptJsonDocument> ScriptJsonDocument::elementDocument(std::int32_t index,
                                                                        const AnsiText& path) {
    return documentFromJson(expanded(path) + "[" + std::to_string(index) + "]");
}

AnsiText ScriptJsonDocument::elementText(std::int32_t index, const AnsiText& path, bool asJson) {
    const AnsiText element = expanded(path) + "[" + std::to_string(index) + "]";
    if (!engine_)
        return {};
    if (asJson)
        return engine_->evalText(backToBackslashes("JSON.stringify(" + element + ")"));
    // Numbers, booleans and objects come back in their text form, as valueText.
    return engine_->evalText(backToBackslashes(element + ".toString()"));
}

bool ScriptJsonDocument::setElement(std::int32_t index, const AnsiText& path, const AnsiText& value,
                                    bool raw) {
    const AnsiText target = expanded(path);
    if (!engine_)
        return false;
    const AnsiText element = raw ? value : quotedText(value);
    // Script arrays grow to fit, so an index past the end leaves holes before the new element.
    return engine_->evalBoolean(target + "[" + std::to_string(index) + "] = " + element);
}

bool ScriptJsonDocument::removeElement(std::int32_t index, const AnsiText& path) {
    const AnsiText target = expanded(path);
    // splice returns an array, which is truthy even when empty, so any run without a script error
    // yields true.
    return engine_ && engine_->evalBoolean(target + ".splice(" + std::to_string(index) + ", 1)");
}

bool ScriptJsonDocument::removeValue(const AnsiText& path) {
    const AnsiText target = expanded(path);
    // delete also completes with true for a member that was not there.
    return engine_ && engine_->evalBoolean("delete " + target);
}

bool ScriptJsonDocument::setNumber(const AnsiText& path, double number) {
    const AnsiText digits = numberText(number);
    const AnsiText target = expanded(path);
    // As with setValue, storing 0 or NaN completes with a falsy value and yields false.
    return engine_ && engine_->evalBoolean(target + " = " + digits);
}

double ScriptJsonDocument::numberValue(const AnsiText& path) {
    const AnsiText target = expanded(path);
    // The full expression is evaluated directly. A missing value gives undefined, which becomes
    // NaN and so 0.
    return engine_ ? engine_->evalNumber(target) : 0;
}

AnsiText ScriptJsonDocument::jsonText(const AnsiText& path) {
    const AnsiText target = expanded(path);
    if (!engine_)
        return {};
    return engine_->evalText(backToBackslashes("JSON.stringify(" + target + ")"));
}

std::shared_ptr<platform::ScriptEngine> ScriptJsonDocument::engineObject() {
    // Holding the returned engine raises its use count, so the next load sets up a new engine
    // rather than reusing it.
    return engine_;
}

std::int32_t ScriptJsonDocument::scalarValues(std::vector<AnsiText>* values, const AnsiText& path,
                                              bool recursive) {
    const AnsiText target = expanded(path);
    if (!engine_)
        return countInto(values, {});
    const AnsiText separator = "[2020年7月20日20时0分0秒]"_ansi;
    // The helper get__nodeValue fills the global str_all; clearing it first keeps values from
    // earlier calls out.
    engine_->eval("var str_all = new Array()");
    engine_->eval("get__nodeValue(" + target + ", " + (recursive ? "true" : "false") + ")");
    // Stored texts come back with their backslashes, as from every other read.
    const AnsiText joined =
        engine_->evalText(backToBackslashes("str_all.join('" + separator + "')"));
    // The values are joined with a fixed separator and split again; a stored value containing that
    // separator splits into more pieces.
    return countInto(values, splitText(joined, separator));
}

AnsiText ScriptJsonDocument::expanded(const AnsiText& path) {
    AnsiText target = path;
    expandPath(target);
    return target;
}

// The value of `expression` in a document of its own. The value travels as JSON
// data, parsed and never run, so a string arrives as that string, and texts
// keep their stored form (backslashes as U+2400) across the move.
std::unique_ptr<ScriptJsonDocument>
ScriptJsonDocument::documentFromJson(const AnsiText& expression) {
    // The new document has its own engine with its own set-up; the source engine only produces the
    // JSON text.
    auto document = std::make_unique<ScriptJsonDocument>();
    // JSON.stringify of undefined is not a string, so a missing value gives an empty text.
    // JSON.parse then throws, and the new document stays null.
    const AnsiText json =
        engine_ ? engine_->evalText("JSON.stringify(" + expression + ")") : AnsiText();
    platform::ScriptEngine* target = document->engine_.get();
    if (target == nullptr)
        return document;
    const AnsiText& name = document->variableName_;
    // The variable is set to null before parsing, so a failed parse leaves null rather than the {}
    // from set-up.
    target->eval("var " + name + " = null");
    target->setGlobalText(kTransferVariable, json);
    target->eval(name + " = JSON.parse(" + kTransferVariable + ")");
    // The transfer global is removed so only the document variable remains from the move.
    target->eval(AnsiText("delete ") + kTransferVariable);
    return document;
}

} // namespace vocafen
