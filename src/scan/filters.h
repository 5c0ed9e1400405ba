#pragma once

#include <QString>

// The user's filters over found files. Minimum and maximum values are stored negated (the settings
// dialog's scroll bars run up to 0); a stored "0" switches a filter off.

// The filters apply only with Filter 1 and DontFingerFiles 0, and never in the wizard.
bool FiltersActive(bool wizardActive);
// False when the tag's height or width is below its minimum or not a number (the unknown-value text
// passes), or when the address holds one of the keywords (any case).
bool PassesTagFilters(const QString &address, const QString &height, const QString &width);
// The two halves of the tag filters: the minimum height and width, and the keywords.
bool PassesDimensionFilters(const QString &height, const QString &width);
bool PassesKeywordFilter(const QString &address);
// False when the size in bytes, in KB, is below the minimum or above the maximum, or is not a number.
bool PassesSizeFilters(const QString &size);
