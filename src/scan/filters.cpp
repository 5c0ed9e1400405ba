/*
 * Checks a found file against the user's filters: a minimum tag height and width, keywords in its
 * address, and a minimum and maximum size in KB. Every check reads its limit from the settings
 * anew through storedLimit, which switches a filter off for a stored "0" and otherwise turns the
 * negated stored value into a positive limit.
 */
#include "scan/filters.h"

#include <QStringList>

#include "core/langtext.h"
#include "core/settingkeys.h"
#include "core/textrules.h"

namespace {
// A stored limit that is not "0", as a positive number; a stored text that is no number makes every
// comparison with it fail.
struct Limit {
    bool active = false;
    std::optional<double> value;
};

Limit storedLimit(const SettingKey &key)
{
    const QString stored = key.value();
    if (stored == QLatin1String("0"))
        return {};
    const std::optional<double> number = ReadNumber(stored);
    // Stored "-200" gives a limit of 200; a stored "abc" gives an active limit with no value.
    return {true, number ? std::optional<double>(-*number) : std::nullopt};
}

bool belowTagMinimum(const QString &value, const SettingKey &key)
{
    const Limit minimum = storedLimit(key);
    // The unknown-value text passes, since the page stated no size to compare.
    if (!minimum.active || value == LangText(140))
        return false;
    const std::optional<double> number = ReadNumber(value);
    return !number || !minimum.value || *number < *minimum.value;
}

bool holdsKeyword(const QString &address)
{
    for (const QString &keyword : Key::FilterKeywords.value().split(u',')) {
        const QString word = TrimSpaces(keyword);
        // Empty words from ",," or a trailing comma are skipped: every address contains the empty
        // string and would fail.
        if (!word.isEmpty() && address.contains(word, Qt::CaseInsensitive))
            return true;
    }
    return false;
}
} // namespace

bool FiltersActive(bool wizardActive)
{
    return Key::Filter.intValue() == 1 && Key::DontFingerFiles.intValue() == 0 && !wizardActive;
}

bool PassesTagFilters(const QString &address, const QString &height, const QString &width)
{
    return PassesDimensionFilters(height, width) && PassesKeywordFilter(address);
}

bool PassesDimensionFilters(const QString &height, const QString &width)
{
    return !belowTagMinimum(height, Key::scrFilterH) && !belowTagMinimum(width, Key::scrFilterW);
}

bool PassesKeywordFilter(const QString &address)
{
    return !holdsKeyword(address);
}

bool PassesSizeFilters(const QString &size)
{
    const std::optional<double> bytes = ReadNumber(size);
    const Limit minimum = storedLimit(Key::scrFilterMin);
    // The size is in bytes and the limits in KB: "51200" is 50 KB, so a stored minimum of "-100"
    // rejects it.
    if (minimum.active && (!bytes || !minimum.value || *bytes / 1024 < *minimum.value))
        return false;
    const Limit maximum = storedLimit(Key::scrFilterMax);
    return !(maximum.active && (!bytes || !maximum.value || *bytes / 1024 > *maximum.value));
}
