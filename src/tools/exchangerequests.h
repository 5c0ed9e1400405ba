#pragma once

#include <QDateTime>
#include <QString>

// The addresses the site exchange requests on its server. Every text that travels in a request
// parameter is percent-encoded, and the notices carry the user's texts HTML-escaped, so no address
// or description can change the request or the operator's page.

// The server's base address, ending in "/": setting ExchangeBase.
QString ExchangeBaseAddress();
// The list file of a category.
QString SitesListAddress(const QString &categoryNumber);
// The new entry "address*description***" for a category.
QString SubmissionAddress(const QString &categoryNumber, const QString &address, const QString &description);
// The notice of a report of an address.
QString ReportNoticeAddress(const QString &categoryNumber, const QString &address, const QDateTime &when);
// The notice of a new entry. The user's name it carries is empty: nothing about the user is sent.
QString SubmissionNoticeAddress(const QString &categoryNumber, const QString &address, const QString &description,
                                const QDateTime &when);
