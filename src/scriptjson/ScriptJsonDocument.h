#pragma once

#include "platform/ScriptEngine.h"
#include "platform/TextTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vocafen {

// The engine's last-error details, as `load` hands them to a caller who asks.
using ScriptErrorInfo = platform::ScriptError;

// A JSON document whose value lives in a script engine as the global variable
// "da". Every operation is a short script put together from fixed pieces and the
// caller's path or value; the engine parses (by evaluating the text) and writes
// (through JSON.stringify).
//
// A path is script syntax relative to the document: "" is the whole document,
// "[0]" an index on it, "result.list[2].name" a member; "da.result" is the full
// form. Paths and raw values are script written by the caller and run as such.
//
// A text stored by setValue keeps each backslash as U+2400 inside the engine;
// the reading operations turn it back into a backslash.
//
// Without an engine (none can be made before the program's application object
// exists, and none is left after destroy) every operation yields false, an empty
// text or 0, and valueType -1.
class ScriptJsonDocument {
public:
    ScriptJsonDocument();
    ScriptJsonDocument(const ScriptJsonDocument&) = delete;
    ScriptJsonDocument& operator=(const ScriptJsonDocument&) = delete;

    // The operations keep this order in the table of virtual functions; the
    // destructor comes after them.

    // Lets go of the engine; it ends with its last document. Safe to call twice.
    virtual void destroy();
    // A new document on the same engine: each sees the other's changes until
    // one of them loads.
    virtual std::unique_ptr<ScriptJsonDocument> copy() const;
    // A fresh engine with the helper script and an empty object as document.
    virtual void initEngine();
    // Replaces the engine by a fresh one and evaluates `text` into the document:
    // by default as the argument of script's eval (a JSON value, or a string whose
    // content is run), with `raw` as an expression assigned directly. Yields
    // whether the document now holds a value that is not null. `errorInfo`, when
    // given, receives the engine's last error (all zero and empty if none).
    virtual bool load(const AnsiText& text, bool raw = false, ScriptErrorInfo* errorInfo = nullptr);
    virtual bool reset();
    virtual AnsiText documentText();
    // Stores `value` at `path`: as a text by default, or with `raw` as script that
    // is merged into a plain object already there (empty `value`: an empty object)
    // or else replaces the value.
    virtual bool setValue(const AnsiText& path = {}, const AnsiText& value = {}, bool raw = false);
    virtual bool setScriptValue(const AnsiText& path = {}, const AnsiText& script = {});
    // Rewrites `path` into a full expression; yields whether it has a value that
    // is not null.
    virtual bool expandPath(AnsiText& path);
    virtual bool hasValue(const AnsiText& path = {});
    // 0 missing or null, 1 boolean, 2 number, 4 object, 5 array, 6 string,
    // -1 anything else or a path that cannot be evaluated.
    virtual std::int32_t valueType(const AnsiText& path = {});
    virtual AnsiText valueText(const AnsiText& path = {}, bool asJson = false);
    virtual std::int32_t memberNames(std::vector<AnsiText>* names = nullptr,
                                     const AnsiText& path = {});
    virtual std::int32_t elementCount(const AnsiText& path = {});
    // A document of its own holding a copy of the value at `path`.
    virtual std::unique_ptr<ScriptJsonDocument> subDocument(const AnsiText& path = {});
    // Adds an element to the array at `path`, which becomes an array first if it
    // is none. A text `value` is stored as setValue stores it.
    virtual bool appendElement(const AnsiText& value = {}, const AnsiText& path = {},
                               bool raw = false, bool atFront = false);
    virtual std::unique_ptr<ScriptJsonDocument> elementDocument(std::int32_t index = 0,
                                                                const AnsiText& path = {});
    virtual AnsiText elementText(std::int32_t index = 0, const AnsiText& path = {},
                                 bool asJson = false);
    virtual bool setElement(std::int32_t index = 0, const AnsiText& path = {},
                            const AnsiText& value = {}, bool raw = false);
    virtual bool removeElement(std::int32_t index = 0, const AnsiText& path = {});
    virtual bool removeValue(const AnsiText& path = {});
    virtual bool setNumber(const AnsiText& path = {}, double number = 0);
    virtual double numberValue(const AnsiText& path = {});
    // The JSON text of the value at `path`; a string comes with its quotes.
    virtual AnsiText jsonText(const AnsiText& path = {});
    // The document's engine, kept alive while the caller holds it; any script run
    // through it acts on this document.
    virtual std::shared_ptr<platform::ScriptEngine> engineObject();
    // The string, number and boolean members of the value at `path` as texts,
    // descending into objects and arrays when `recursive`; yields their count.
    virtual std::int32_t scalarValues(std::vector<AnsiText>* values = nullptr,
                                      const AnsiText& path = {}, bool recursive = false);

    // Runs destroy.
    virtual ~ScriptJsonDocument();

private:
    struct SharedEngine {
        explicit SharedEngine() = default;
    };

public:
    // For copy(): a document on an existing engine, which is not set up again.
    ScriptJsonDocument(SharedEngine, AnsiText variableName,
                       std::shared_ptr<platform::ScriptEngine> engine);

private:
    AnsiText expanded(const AnsiText& path);
    std::unique_ptr<ScriptJsonDocument> documentFromJson(const AnsiText& expression);

    AnsiText variableName_;
    std::shared_ptr<platform::ScriptEngine> engine_;
};

} // namespace vocafen
