#include "browser/browseraddress.h"

#include <QLineEdit>

#include "browser/firefoxsession.h"
#include "browser/windowinfo.h"
#include "browser/windowsearch.h"
#include "core/constants.h"
#include "core/langtext.h"
#include "core/messages.h"
#include "platform/ddeclient.h"

namespace {
// "No address could be read from an open browser window."
constexpr int NoBrowserAddressText = 160;

// The helpers in the order they are asked: the first browser that answers wins.
constexpr const char *Services[] = {"iexplore", "opera", "mozilla", "phoenix"};
} // namespace

BrowserAddress::BrowserAddress(QLineEdit *txtURL, QLineEdit *txtActURL)
    : m_txtURL(txtURL), m_txtActURL(txtActURL), m_firefoxDir(DefaultFirefoxDirectory())
{}

bool BrowserAddress::RequestWindowInfo(const QString &service, bool testOnly)
{
    if (DdeTimedOut)
        return false;
    const DdeReply reply =
        DdeRequest(service + QLatin1String("|WWW_GetWindowInfo"), QStringLiteral("-1"), Limits::DdeReplyWaitMs);
    if (reply.status == DdeStatus::TimedOut)
        DdeTimedOut = true;
    if (reply.status != DdeStatus::Answered)
        return false;
    m_txtActURL->setText(reply.text);
    const auto info = ParseWindowInfo(reply.text);
    if (!info)
        return false;
    if (!testOnly)
        m_txtURL->setText(info->address);
    return true;
}

void BrowserAddress::GrabURL()
{
    for (const char *service : Services) {
        if (RequestWindowInfo(QLatin1String(service), true)) {
            RequestWindowInfo(QLatin1String(service), false);
            return;
        }
    }
    const QString session = FirefoxSessionAddress(m_firefoxDir);
    if (!session.isEmpty()) {
        m_txtURL->setText(session);
        return;
    }
    if (!FindNetscapeAddress().isEmpty()) {
        m_txtURL->setText(FindNetscapeAddress());
        return;
    }
    ShowMessage(WithNewlines(LangText(NoBrowserAddressText)), MsgIcon::None);
}
