#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/shownpictures.h"

class QLineEdit;

// Takes the address of the page open in the user's browser into the address box. It asks, in
// turn, the browsers' helpers over the DDE client, Firefox's session and the desktop's windows for
// a Netscape address field. One per main window; a helper that did not answer in time disables
// every further DDE request for the rest of the run.
class BrowserAddress
{
public:
    // txtURL is the address box; txtActURL, a hidden box, receives each helper's reply.
    BrowserAddress(QLineEdit *txtURL, QLineEdit *txtActURL);

    // Asks the helper of one browser ("iexplore", "opera", ...) for the address of its last active
    // window. Unless testOnly is set the address goes into the address box (an empty one empties
    // it). True when the helper answered in the reply's format.
    bool RequestWindowInfo(const QString &service, bool testOnly);
    // The click of cmdGrabURL: the first source that answers gives the address; when none does,
    // the message that no address could be read.
    void GrabURL();
    // The pictures the browser showed on the page whose address the "iexplore" helper has just
    // given; nothing when it has none for that page, or does not answer.
    std::optional<ShownPictures> ShownPicturesOf(const QString &page);
    // Where Firefox keeps its profiles; tests point it elsewhere.
    void setFirefoxDirectories(const QStringList &dirs) { m_firefoxDirs = dirs; }

    bool DdeTimedOut = false;

private:
    // One request that honours and sets DdeTimedOut.
    std::optional<QString> request(const QString &linkTopic, qsizetype maxReplyBytes);

    QLineEdit *m_txtURL;
    QLineEdit *m_txtActURL;
    QStringList m_firefoxDirs;
};
