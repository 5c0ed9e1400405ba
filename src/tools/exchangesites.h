#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The site exchange's categories, the lists its server sends and what may be sent to it.

// The fifteen category names (language texts 58 to 72) in the order the category list shows them.
QStringList CategoryNames();
// The two-digit number of a category name in the current language; empty for any other text.
QString GetCategoryNumber(const QString &category);

namespace Exchange {
// What a site's description may hold: see KeepWordCharacters.
QString TrimAlphaNumeric(const QString &text);
} // namespace Exchange

// True for an http:// or https:// address with a host and without control characters: the only
// addresses the exchange window opens or takes over, whatever the server lists.
bool IsWebAddress(const QString &address);

// One site of a category's list file.
struct ExchangeSite {
    QString address;
    QString description;
};

// How many sites one draw shows.
inline constexpr int SitesPerDraw = 6;

// The longest list file the exchange window takes, in characters of its text (1 MiB of plain
// text); a longer one counts as no list.
inline constexpr qsizetype MaxSiteListLength = 1024 * 1024;

// Draws up to six sites of a list file ("address*description" lines ended by "\n") at random, each
// address once. The text after the last line feed is never drawn, so a file without a final line
// feed never shows its last line; a file longer than MaxSiteListLength gives no site. randomBelow(n)
// gives a whole number from 0 to n - 1 (one outside counts as its nearest end); the draw takes
// one number per slot and time in proportion to the list, whatever the numbers are.
QList<ExchangeSite> DrawSites(const QString &body, const std::function<int(int)> &randomBelow);
