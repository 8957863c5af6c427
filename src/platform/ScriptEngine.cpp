/*
 * Wraps a Qt QJSEngine so the program can run script given as GB18030 text and read back booleans,
 * texts and numbers. Every request goes through Impl::run, which converts the code to UTF-16,
 * evaluates it as global code and, when the engine reports a stack trace, hands the thrown value
 * to record. record fills the single lastError slot, which lastError() exposes until the next
 * error overwrites it. Object results are turned into text or numbers by script functions built
 * once in Impl, so a throwing toString or valueOf is reported like any other script error.
 */
#include "platform/ScriptEngine.h"

#include "platform/CodePage.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QJSValue>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QStringList>
#include <cmath>
#include <optional>

namespace vocafen::platform {
namespace {

// Goes through UTF-16 because QString stores UTF-16 code units; the length is passed explicitly,
// so embedded zero characters survive.
QString toQString(const AnsiText& text) {
    const std::u16string utf16 = ansiToUtf16(text);
    return QString::fromUtf16(utf16.data(), static_cast<qsizetype>(utf16.size()));
}

// QString's code units are reinterpreted as char16_t, which has the same size, and converted back
// to the ANSI code page.
AnsiText toAnsi(const QString& text) {
    return utf16ToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                           static_cast<std::size_t>(text.size())));
}

constexpr std::int32_t kFacility = static_cast<std::int32_t>(0x800A0000u);

// ORs the JScript-style code into kFacility. Every type not listed, including NoError for a thrown
// non-error value, falls to 5022.
std::int32_t errorNumber(QJSValue::ErrorType type) {
    switch (type) {
    case QJSValue::SyntaxError:
        return kFacility | 1002;
    case QJSValue::TypeError:
        return kFacility | 5007;
    case QJSValue::ReferenceError:
        return kFacility | 5009;
    case QJSValue::RangeError:
        return kFacility | 5029;
    default:
        return kFacility | 5022;
    }
}

// NoError is what record passes for a thrown value that is no error object, so such throws report
// their source as "exception".
QString errorKind(QJSValue::ErrorType type) {
    switch (type) {
    case QJSValue::NoError:
        return QStringLiteral("exception");
    case QJSValue::GenericError:
        return QStringLiteral("Error");
    case QJSValue::EvalError:
        return QStringLiteral("EvalError");
    case QJSValue::RangeError:
        return QStringLiteral("RangeError");
    case QJSValue::ReferenceError:
        return QStringLiteral("ReferenceError");
    case QJSValue::SyntaxError:
        return QStringLiteral("SyntaxError");
    case QJSValue::TypeError:
        return QStringLiteral("TypeError");
    case QJSValue::URIError:
        return QStringLiteral("URIError");
    }
    return QStringLiteral("Error");
}

// Line `line` (from 1) of `code`, without its line end.
QString codeLine(const QString& code, int line) {
    if (line < 1)
        return {};
    // Splits on LF only, so CR LF text leaves a trailing CR on each line, which the step below
    // removes.
    const QStringList lines = code.split(QLatin1Char('\n'));
    if (line > lines.size())
        return {};
    QString text = lines.at(line - 1);
    if (text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

// Maps the engine's unknown column (-1) to 0 and caps large values. For example, -1 gives 0, and
// 5000000000 gives 2147483647.
std::int32_t clampToInt32(qint64 value) {
    if (value < 0)
        return 0;
    return value > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(value);
}

} // namespace

// Holds the engine, the last error and the two conversion functions. They are declared after
// engine, so it exists when they are evaluated.
struct ScriptEngine::Impl {
    QJSEngine engine;
    ScriptError lastError;
    // Script functions held here only, out of reach of the scripts run.
    const QJSValue toText = engine.evaluate(QStringLiteral(
        "(function (v) { try { return [true, String(v)] } catch (e) { return [false, e] } })"));
    // Unary plus applies script's ToNumber. As with toText, the pair's first element says whether
    // the conversion threw.
    const QJSValue toNumber = engine.evaluate(QStringLiteral(
        "(function (v) { try { return [true, +v] } catch (e) { return [false, e] } })"));

    // Runs `code`; yields its completion value, or nothing after a script error.
    std::optional<QJSValue> run(const AnsiText& code) {
        const QString program = toQString(code);
        // The trace is filled exactly when the run threw, which tells a thrown
        // error apart from code whose last value merely is an error object.
        QStringList trace;
        // Line numbering starts at 1 and no file name is given, so frames carry an empty file
        // part.
        QJSValue result = engine.evaluate(program, QString(), 1, &trace);
        if (trace.isEmpty())
            return result;
        // Only the innermost frame is used for the position.
        record(result, program, trace.first());
        return std::nullopt;
    }

    // Converts an object result by script's own rules inside the engine, where
    // a toString or valueOf of the object may throw; nothing after a throw.
    std::optional<QJSValue> convert(const QJSValue& converter, const QJSValue& value,
                                    const QString& program) {
        // The converter returns [ok, value]. If the call itself does not give an array, the
        // outcome itself is recorded as the thrown value.
        const QJSValue outcome = converter.call({value});
        if (outcome.isArray() && outcome.property(0).toBool())
            return outcome.property(1);
        record(outcome.isArray() ? outcome.property(1) : outcome, program, QString());
        return std::nullopt;
    }

    // `frame` reads "function:line:column:file"; the column is -1 where the
    // engine does not know it.
    void record(const QJSValue& thrown, const QString& program, const QString& frame) {
        ScriptError error;
        // Only error objects have a type; any other thrown value is recorded as NoError with its
        // own string form as description.
        const QJSValue::ErrorType type = thrown.isError() ? thrown.errorType() : QJSValue::NoError;
        error.number = errorNumber(type);
        error.source = toAnsi(errorKind(type));
        error.description =
            toAnsi(thrown.isError() ? thrown.property(QStringLiteral("message")).toString()
                                    : thrown.toString());

        qint64 line = 0;
        qint64 column = 0;
        const QStringList parts = frame.split(QLatin1Char(':'));
        if (parts.size() >= 3) {
            line = parts.at(1).toLongLong();
            column = parts.at(2).toLongLong();
        }
        const QJSValue lineNumber =
            thrown.isError() ? thrown.property(QStringLiteral("lineNumber")) : QJSValue();
        // The error's lineNumber property fills in the line when the frame gave none.
        if (line <= 0 && lineNumber.isNumber())
            line = static_cast<qint64>(lineNumber.toNumber());
        error.line = clampToInt32(line);
        error.column = clampToInt32(column);
        // The quoted text is taken from the program that was run, using the clamped line, so an
        // out-of-range line yields empty text.
        error.text = toAnsi(codeLine(program, error.line));
        lastError = std::move(error);
    }
};

ScriptEngine::ScriptEngine(Key) : impl_(std::make_unique<Impl>()) {}

ScriptEngine::~ScriptEngine() = default;

std::shared_ptr<ScriptEngine> ScriptEngine::create() {
    // Without the application object the engine refuses to start (it ends the
    // process); a missing engine is an outcome the document handles.
    if (QCoreApplication::instance() == nullptr)
        return nullptr;
    // No extensions are installed: script gets the language's own objects only.
    return std::make_shared<ScriptEngine>(Key{});
}

bool ScriptEngine::addCode(const AnsiText& code) {
    return impl_->run(code).has_value();
}

void ScriptEngine::eval(const AnsiText& code) {
    // The completion value and the success flag are dropped; failures show only through
    // lastError().
    impl_->run(code);
}

bool ScriptEngine::evalBoolean(const AnsiText& code) {
    const std::optional<QJSValue> value = impl_->run(code);
    // A script error yields false, the same as a falsy completion value.
    return value.has_value() && value->toBool();
}

AnsiText ScriptEngine::evalText(const AnsiText& code) {
    const std::optional<QJSValue> value = impl_->run(code);
    if (!value.has_value() || value->isUndefined() || value->isNull())
        return {};
    // Primitives convert without running script code, so they cannot throw here.
    if (!value->isObject())
        return toAnsi(value->toString());
    // The request's code is passed again so that an error inside toString can quote the line it
    // came from.
    const std::optional<QJSValue> text = impl_->convert(impl_->toText, *value, toQString(code));
    return text.has_value() ? toAnsi(text->toString()) : AnsiText();
}

double ScriptEngine::evalNumber(const AnsiText& code) {
    const std::optional<QJSValue> value = impl_->run(code);
    if (!value.has_value())
        return 0;
    std::optional<QJSValue> number = value;
    if (value->isObject())
        number = impl_->convert(impl_->toNumber, *value, toQString(code));
    // NaN, whether from the value or from a failed conversion, is reported as 0.
    if (!number.has_value() || std::isnan(number->toNumber()))
        return 0;
    return number->toNumber();
}

void ScriptEngine::setGlobalText(const AnsiText& name, const AnsiText& value) {
    // The value becomes a script string and is never parsed, so any text can be handed over as it
    // is.
    impl_->engine.globalObject().setProperty(toQString(name), QJSValue(toQString(value)));
}

const ScriptError& ScriptEngine::lastError() const {
    return impl_->lastError;
}

bool isWellFormedJson(const AnsiText& text) {
    // The text is converted to UTF-8 for Qt's parser. The result counts as valid only when there
    // is no parse error and a document came back.
    QJsonParseError error{};
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString(ansiToUtf8(text)), &error);
    return error.error == QJsonParseError::NoError && !document.isNull();
}

} // namespace vocafen::platform
