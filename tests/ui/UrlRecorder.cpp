/*
 * Installs the recorder as the desktop handler for each scheme in kSchemes when it is constructed
 * and removes those handlers when it is destroyed. While it lives, opening an address with one of
 * these schemes calls its open slot, looked up by name.
 */
#include "UrlRecorder.h"

#include <QDesktopServices>

namespace vocafen::test {

namespace {
const char* const kSchemes[] = {"http", "https", "file"};
}

UrlRecorder::UrlRecorder() {
    for (const char* scheme : kSchemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
}

UrlRecorder::~UrlRecorder() {
    for (const char* scheme : kSchemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

} // namespace vocafen::test
