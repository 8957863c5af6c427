#pragma once

#include "platform/TextTypes.h"

#include <cstdint>
#include <memory>

namespace vocafen::platform {

// The last script error an engine met. Numbers follow the JScript style
// (0x800A0000 | code, as a negative 32-bit number):
//   SyntaxError     1002  -2146827286
//   TypeError       5007  -2146823281
//   ReferenceError  5009  -2146823279
//   RangeError      5029  -2146823259
//   anything else   5022  -2146823266  (Error, EvalError, URIError, a thrown value)
// `source` is the error's kind ("SyntaxError", ...; "exception" for a thrown value
// that is no error object), `text` the script line the error points at, `line`
// counts from 1. The engine knows columns only for syntax errors (counted from 1);
// for the rest `column` is 0. The engine has no help files: `helpFile` stays empty
// and `helpContext` 0.
struct ScriptError {
    std::int32_t number = 0;
    AnsiText source;
    AnsiText description;
    AnsiText helpFile;
    std::int32_t helpContext = 0;
    AnsiText text;
    std::int32_t line = 0;
    std::int32_t column = 0;
};

// A JavaScript engine that runs global code and hands back completion values.
// Script in it reaches nothing outside the engine: no console, timers, files or
// network. Declarations stay global between requests. A request that raises a
// script error yields false, an empty text or 0 and leaves the error readable
// through lastError(); the engine stays usable. Texts cross as AnsiText.
// An engine is used on the thread that created it.
class ScriptEngine {
public:
    // Yields no engine when one cannot be made here (the engine needs the
    // program's application object to exist).
    static std::shared_ptr<ScriptEngine> create();

    ~ScriptEngine();
    ScriptEngine(const ScriptEngine&) = delete;
    ScriptEngine& operator=(const ScriptEngine&) = delete;

    // Runs `code` as global code; yields whether it ran without a script error.
    bool addCode(const AnsiText& code);

    // Runs `code` as global code and yields its completion value, converted as
    // script converts: evalBoolean by ToBoolean, evalNumber by ToNumber (NaN
    // gives 0), evalText by ToString with undefined and null giving "".
    void eval(const AnsiText& code);
    bool evalBoolean(const AnsiText& code);
    AnsiText evalText(const AnsiText& code);
    double evalNumber(const AnsiText& code);

    // Stores `value` as a string in the global variable `name` without running
    // it: the way to hand data to script.
    void setGlobalText(const AnsiText& name, const AnsiText& value);

    // The last error since the engine was made; zeros and empty texts if none.
    const ScriptError& lastError() const;

private:
    struct Impl;
    struct Key {
        explicit Key() = default;
    };

public:
    // Only create() can name the key.
    explicit ScriptEngine(Key);

private:
    std::unique_ptr<Impl> impl_;
};

// Whether `text` is a well-formed JSON object or array, with nothing but white
// space around it. The text is only parsed, never run. A JSON text that is a bare
// string is refused: loaded into a document it would be run as script.
bool isWellFormedJson(const AnsiText& text);

} // namespace vocafen::platform
