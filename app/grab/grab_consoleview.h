#pragma once

#include <QString>

#include "core/messages.h"
#include "engine/engineview.h"
#include "grab_options.h"

// The engine's front end on a terminal: the options stand in for the window's controls, the scan's
// status is one updating line on standard error while that is a terminal, and nothing else is
// printed there unless something goes wrong.
class ConsoleView : public EngineView, public MessageService
{
public:
    explicit ConsoleView(const GrabOptions &options);
    ~ConsoleView() override;

    void setText(Control c, const QString &text) override;
    QString text(Control c) const override;
    bool isChecked(Control c) const override;
    int value(Control c) const override;
    void setProgress(int percent) override;

    MsgAnswer show(const MessageRequest &request) override;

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
};
