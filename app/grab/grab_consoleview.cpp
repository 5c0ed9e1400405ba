/*
 * Shows the engine's scan status and errors on standard error for the command-line program. The
 * view answers control queries from the parsed options. Whenever a scan text or the progress
 * changes, it redraws one status line using a carriage return and an erase-to-end-of-line
 * sequence. finishStatus must clear that line before any other output, so that the message starts
 * at column one. Text bound for the terminal passes through Printable, and messages also pass
 * through oneLine.
 */
#include "grab_consoleview.h"

#include <algorithm>
#include <cstdio>
#include <sys/ioctl.h>
#include <unistd.h>

#include "core/settingkeys.h"

namespace {
// Falls back to 80 columns when standard error is not a terminal or reports a width of zero.
int terminalWidth()
{
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

// A message's line breaks become spaces; any other control character is escaped.
QString oneLine(QString text)
{
    // A CRLF pair is replaced first, so that it becomes one space rather than two.
    return Printable(text.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\n', u' ').replace(u'\r', u' '));
}
} // namespace

QString Printable(const QString &text)
{
    // Most texts hold no control character and are given back as they are.
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        return text;
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.category() != QChar::Other_Control) {
            out += c;
            continue;
        }
        // Each UTF-8 byte becomes two upper-case hex digits: a tab gives %09, and U+0085, which is
        // two bytes in UTF-8, gives %C2%85.
        for (const char byte : QString(c).toUtf8())
            out += QStringLiteral("%%1").arg(uint(uchar(byte)), 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

// The addresses are joined with semicolons into one text, as the address control would hold them,
// and the view registers itself as the message service for its lifetime.
ConsoleView::ConsoleView(const GrabOptions &options)
    : m_options(options), m_address(options.addresses.join(u';')), m_terminal(isatty(STDERR_FILENO))
{
    SetMessageService(this);
}

ConsoleView::~ConsoleView()
{
    SetMessageService(nullptr);
}

// Only the three scan texts redraw the status line; the address is stored without a redraw, and
// other controls are ignored.
void ConsoleView::setText(Control c, const QString &text)
{
    switch (c) {
    case Control::txtURL:
        m_address = text;
        return;
    case Control::lblScanState:
        m_scanState = text;
        break;
    case Control::lblFoundPics:
        m_found = text;
        break;
    case Control::lblDownloadedPics:
        m_downloaded = text;
        break;
    default:
        return;
    }
    showStatus();
}

QString ConsoleView::text(Control c) const
{
    switch (c) {
    case Control::txtURL:
        return m_address;
    case Control::txtLevel:
        return QString::number(m_options.level);
    default:
        return {};
    }
}

bool ConsoleView::isChecked(Control c) const
{
    switch (c) {
    case Control::chkLevelOnly:
        return m_options.levelOnly;
    case Control::chkServerOnly:
        return m_options.serverOnly;
    case Control::ml_CreateLogfile:
        return Key::Logfile.value() == QLatin1String("1");
    default:
        return false;
    }
}

// The level is given back in the stored scroll-bar form, the inverse of the mapping in the option
// defaults: level 3 gives -4.
int ConsoleView::value(Control c) const
{
    return c == Control::scrLevel ? -m_options.level - 1 : 0;
}

void ConsoleView::setProgress(int percent)
{
    m_progress = percent;
    showStatus();
}

void ConsoleView::fetchFailed(const QString &address, const QString &reason)
{
    if (m_failed.contains(address))
        return;
    m_failed.insert(address);
    finishStatus();
    std::fprintf(stderr, "vantrel-grab: %s: %s\n", qUtf8Printable(Printable(address)), qUtf8Printable(oneLine(reason)));
}

void ConsoleView::retrying(const QString &address, const QString &what)
{
    finishStatus();
    std::fprintf(stderr, "vantrel-grab: %s: %s\n", qUtf8Printable(Printable(address)), qUtf8Printable(oneLine(what)));
}

MsgAnswer ConsoleView::show(const MessageRequest &request)
{
    finishStatus();
    std::fprintf(stderr, "%s\n", qUtf8Printable(oneLine(request.text)));
    // Nobody is there to answer: questions are declined (no directory is opened, nothing quits).
    return request.buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::No;
}

QString ConsoleView::statusLine() const
{
    if (m_progress < 0)
        return m_found.isEmpty() ? m_scanState : m_found + QLatin1String(" | ") + m_scanState;
    constexpr int Width = 20;
    // The bar is 20 columns wide: 37% fills 37*20/100 = 7 columns with '#' and 13 with '-'.
    const int filled = qBound(0, m_progress, 100) * Width / 100;
    return u'[' + QString(filled, u'#') + QString(Width - filled, u'-') + QLatin1String("] ")
           + QString::number(m_progress) + QLatin1String("% | ") + m_downloaded + QLatin1String(" | ") + m_scanState;
}

void ConsoleView::showStatus()
{
    if (!m_terminal)
        return;
    QString line = oneLine(statusLine());
    // One column is left free, so the line never fills the whole terminal row.
    const int width = terminalWidth() - 1;
    if (line.size() > width)
        line = line.left(width);
    std::fprintf(stderr, "\r\033[K%s", qUtf8Printable(line));
    std::fflush(stderr);
    m_statusShown = true;
}

void ConsoleView::finishStatus()
{
    if (!m_statusShown)
        return;
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
    m_statusShown = false;
}
