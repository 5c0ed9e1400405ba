/*
 * Builds the addresses the site exchange requests, all under the trimmed ExchangeBase setting. A
 * category's list file is named sites.dat. Calls to script.php carry a single percent-encoded
 * parameter that holds either a new entry or an HTML notice. A notice joins a heading, the
 * category and address lines, an optional description, and the local date and time, and goes under
 * the "admin" path.
 */
#include "tools/exchangerequests.h"

#include <QLocale>
#include <QUrl>

#include "core/settingkeys.h"

namespace {
// Only the parameter is percent-encoded; path goes into the address as given.
QString parameterAddress(const QString &path, const QString &parameter)
{
    return ExchangeBaseAddress() + path + QLatin1String("/script.php?parameter=") +
           QString::fromLatin1(QUrl::toPercentEncoding(parameter));
}

QString noticeAddress(const QString &html)
{
    return parameterAddress(QStringLiteral("admin"), html);
}

// The heading and the category and address lines that open every notice.
QString noticeHead(const QString &title, const QString &categoryNumber, const QString &address)
{
    // The escaped address appears twice, as the link target and as its visible text.
    const QString shown = address.toHtmlEscaped();
    return QLatin1String("<br><br><b><u>") + title + QLatin1String("</u></b>:<br><b>Kategorie</b>: ") +
           categoryNumber.toHtmlEscaped() + QLatin1String("<br><b>Adresse</b>: <a href=\"") + shown +
           QLatin1String("\" target=_blank>") + shown + QLatin1String("</a>");
}

QString noticeTime(const QDateTime &when)
{
    // The date and time use the system locale's short formats, so their text depends on the
    // machine that sends them.
    const QLocale locale = QLocale::system();
    return QLatin1String("<br><b>Datum</b>: ") + locale.toString(when.date(), QLocale::ShortFormat).toHtmlEscaped() +
           QLatin1String("<br><b>Uhrzeit</b>: ") + locale.toString(when.time(), QLocale::ShortFormat).toHtmlEscaped();
}
} // namespace

QString ExchangeBaseAddress()
{
    // Spaces around the setting are dropped before the slash is added: " x " becomes "x/", and an
    // empty setting becomes "/".
    QString base = Key::ExchangeBase.value().trimmed();
    if (!base.endsWith(u'/'))
        base += u'/';
    return base;
}

QString SitesListAddress(const QString &categoryNumber)
{
    return ExchangeBaseAddress() + categoryNumber + QLatin1String("/sites.dat");
}

QString SubmissionAddress(const QString &categoryNumber, const QString &address, const QString &description)
{
    // Address "a" with description "b" gives "a*b***". DrawSites reads the address before the
    // first "*" and the description up to the next one.
    return parameterAddress(categoryNumber, address + u'*' + description + QLatin1String("***"));
}

QString ReportNoticeAddress(const QString &categoryNumber, const QString &address, const QDateTime &when)
{
    return noticeAddress(noticeHead(QStringLiteral("Abuse-Meldung"), categoryNumber, address) + noticeTime(when));
}

QString SubmissionNoticeAddress(const QString &categoryNumber, const QString &address, const QString &description,
                                const QDateTime &when)
{
    // The user-name label is followed straight by the time lines, so the name it shows is empty.
    return noticeAddress(noticeHead(QStringLiteral("Neueintrag"), categoryNumber, address) +
                         QLatin1String("<br><b>Beschreibung</b>: ") + description.toHtmlEscaped() +
                         QLatin1String("<br><b>Benutzername</b>: ") + noticeTime(when));
}
