#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

namespace vocafen::test {

// Takes the place of the desktop's handlers for http, https and file addresses
// while it lives, so that no browser or file manager opens during a test.
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    UrlRecorder();
    ~UrlRecorder() override;

    const QList<QUrl>& opened() const { return opened_; }

public slots:
    void open(const QUrl& url) { opened_.append(url); }

private:
    QList<QUrl> opened_;
};

} // namespace vocafen::test
