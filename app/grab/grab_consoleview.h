#pragma once

#include <QSet>
#include <QString>

#include "core/messages.h"
#include "engine/engineview.h"
#include "grab_options.h"

// A text as the console prints it: every control character (line breaks too) is written as "%" and
// the hex digits of its UTF-8 bytes, as in an address, so that nothing a page or a server sends can
// reach the terminal as a control sequence.
QString Printable(const QString &text);

// The engine's front end on a terminal: the options stand in for the window's controls, the scan's
// status is one updating line on standard error while that is a terminal, and nothing else is
// printed there unless something goes wrong: then one line per start page or file that failed.
class ConsoleView : public EngineView, public MessageService
{
public:
    explicit ConsoleView(const GrabOptions &options);
    ~ConsoleView() override;

    void setText(Control c, const QString &text) override;
    // The scan's texts show only on a terminal.
    bool showsScanTexts() const override { return m_terminal; }
    QString text(Control c) const override;
    bool isChecked(Control c) const override;
    int value(Control c) const override;
    void setProgress(int percent) override;

    void fetchFailed(const QString &address, const QString &reason) override;
    void retrying(const QString &address, const QString &what) override;
    MsgAnswer show(const MessageRequest &request) override;

    // How many start pages and files could not be read or saved.
    int failures() const { return int(m_failed.size()); }

    // Ends the status line so that later output starts on a fresh line.
    void finishStatus();

private:
    QString statusLine() const;
    void showStatus();

    GrabOptions m_options;
    QString m_address;
    QString m_scanState;
    QString m_found;
    QString m_downloaded;
    // Per cent of the download run; -1 while nothing is downloaded.
    int m_progress = -1;
    bool m_terminal;
    bool m_statusShown = false;
    // A start page that several passes read is reported once.
    QSet<QString> m_failed;
};
