/*
 * Fills the address box from whatever browser answers first. GrabURL asks each DDE helper in the
 * order of Services, then reads the session file of a running browser, then looks for a desktop
 * window's edit field, and shows a message when none of these gives an address. Every DDE call
 * goes through request, which returns nothing once DdeTimedOut is set and sets it on the first
 * timeout, so one slow helper cannot stall any later grab. RequestWindowInfo puts the raw reply
 * into the hidden box before parsing it, so even a reply that cannot be parsed is kept there.
 */
#include "browser/browseraddress.h"

#include <QLineEdit>

#include "browser/firefoxsession.h"
#include "browser/windowsearch.h"
#include "core/constants.h"
#include "core/langtext.h"
#include "core/messages.h"
#include "platform/browserprofiles.h"
#include "platform/ddeclient.h"
#include "platform/windowinfo.h"

namespace {
// "No address could be read from an open browser window."
constexpr int NoBrowserAddressText = 160;

// The helpers in the order they are asked: the first browser that answers wins. The browsers of
// the Chromium family answer through Vantrel's extension after the four classic ones.
constexpr const char *Services[] = {"iexplore", "opera", "mozilla", "phoenix", "chromium"};
} // namespace

BrowserAddress::BrowserAddress(QLineEdit *txtURL, QLineEdit *txtActURL)
    : m_txtURL(txtURL), m_txtActURL(txtActURL), m_firefoxDirs(ProfileRootsOf(BrowserFamily::Firefox))
{}

std::optional<QString> BrowserAddress::request(const QString &linkTopic, qsizetype maxReplyBytes)
{
    // The flag is never cleared here, so after one timeout each later request, for any service,
    // returns at once without waiting.
    if (DdeTimedOut)
        return std::nullopt;
    const DdeReply reply = DdeRequest(linkTopic, QStringLiteral("-1"), Limits::DdeReplyWaitMs, maxReplyBytes);
    // Only a timeout sets the flag; any other unanswered status just returns nothing and leaves
    // later requests free.
    if (reply.status == DdeStatus::TimedOut)
        DdeTimedOut = true;
    if (reply.status != DdeStatus::Answered)
        return std::nullopt;
    return reply.text;
}

bool BrowserAddress::RequestWindowInfo(const QString &service, bool testOnly)
{
    const std::optional<QString> reply = request(service + QLatin1String("|WWW_GetWindowInfo"), Dde::MaxReplyBytes);
    if (!reply)
        return false;
    m_txtActURL->setText(*reply);
    const auto info = ParseWindowInfo(*reply);
    if (!info)
        return false;
    if (!testOnly)
        m_txtURL->setText(info->address);
    return true;
}

std::optional<ShownPictures> BrowserAddress::ShownPicturesOf(const QString &page)
{
    const std::optional<QString> reply =
        request(QStringLiteral("iexplore|ShownPictures"), ShownPictureLimits::MaxReplyBytes);
    if (!reply)
        return std::nullopt;
    std::optional<ShownPictures> shown = DecodeShownPictures(reply->toUtf8());
    // A reply that describes another page is dropped, so pictures are never matched to the wrong
    // page.
    if (!shown || shown->page != page)
        return std::nullopt;
    return shown;
}

void BrowserAddress::GrabURL()
{
    for (const char *service : Services) {
        // The test call only checks that the helper answers in the window-info format. The second
        // call asks again and writes the address, so a helper that fails the check leaves the
        // address box untouched.
        if (RequestWindowInfo(QLatin1String(service), true)) {
            RequestWindowInfo(QLatin1String(service), false);
            return;
        }
    }
    const QString session = FirefoxSessionAddress(m_firefoxDirs);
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
