/*
 * Defines every setting key with its default, and reads each key through a cache of its own: an
 * override for this run comes first, then the stored text, then the default. A cached read is
 * reused only while SettingsGeneration and the override generation both still match what it saw,
 * and writes go straight to the store. The bounded helpers read a key as a number and clamp it
 * into its range, taking the default's number when the stored text is none.
 */
#include "core/settingkeys.h"

#include <QHash>
#include <QStandardPaths>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "core/constants.h"
#include "core/langtext.h"
#include "core/settings.h"

namespace {
QString app()
{
    // Every key is stored under the application name SettingsApp.
    return QLatin1String(Product::SettingsApp);
}

// Where people look for what they downloaded: their download directory.
QString downloadDir()
{
    // The product's name as a subfolder of the user's download location.
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation) + u'/' + QLatin1String(Product::Name);
}

QString productAddress()
{
    // Worked out anew on each read, so the default of URL follows whichever language file is
    // loaded.
    return LangText(83);
}

QHash<const SettingKey *, QString> &overrides()
{
    // Keyed by the address of the SettingKey object, not by its name.
    static QHash<const SettingKey *, QString> values;
    return values;
}

// Raised by each override so that every cached Read is refreshed on its next use.
quint64 s_overrideGeneration = 1;

// A scan reads the same few keys for every tag it meets. What the store holds changes only by this
// program's writes (the store reads its file once), so a key's text, and the number it reads as,
// are kept until the next write or override. A default worked out anew each time is not kept.
struct Read {
    quint64 storeGeneration = 0;
    quint64 overrideGeneration = 0;
    QString text;
    // False when text is a computed default, so the next read works it out again.
    bool kept = false;
    // The parse that intValue made of text and whether it was valid, filled on first use.
    std::optional<std::pair<int, bool>> number;
};

Read &currentRead(const SettingKey &key)
{
    static QHash<const SettingKey *, Read> reads;
    Read &read = reads[&key];
    // Reused only when the text was kept and neither the store nor the overrides have changed
    // since.
    if (read.kept && read.storeGeneration == SettingsGeneration() && read.overrideGeneration == s_overrideGeneration)
        return read;
    read.storeGeneration = SettingsGeneration();
    read.overrideGeneration = s_overrideGeneration;
    // The number belongs to the old text, so it is dropped before any new text is taken.
    read.number.reset();
    if (const auto it = overrides().constFind(&key); it != overrides().constEnd()) {
        read.text = it.value();
        read.kept = true;
        return read;
    }
    std::optional<QString> stored = StoredSetting(app(), QLatin1String(key.section), QLatin1String(key.key));
    // A stored text is kept; without one, only a fixed default is kept, since a computed one may
    // change between reads.
    read.kept = stored.has_value() || !key.computedDefault;
    read.text = stored ? std::move(*stored) : key.defaultValue();
    return read;
}
} // namespace

void OverrideSettingForRun(const SettingKey &key, const QString &value)
{
    overrides().insert(&key, value);
    ++s_overrideGeneration;
}

QString SettingKey::defaultValue() const
{
    // A computed default wins over fixedDefault when a key has both, as OutputDir and URL do.
    return computedDefault ? computedDefault() : QString::fromUtf8(fixedDefault);
}

QString SettingKey::value() const
{
    return currentRead(*this).text;
}

int SettingKey::intValue(bool *ok) const
{
    Read &read = currentRead(*this);
    if (!read.number) {
        bool valid = false;
        // Parsed once per refreshed text: " 3 " gives 3 and valid, "abc" gives 0 and not valid.
        const int number = SettingTextToInt(read.text, &valid);
        read.number = std::pair(number, valid);
    }
    if (ok)
        *ok = read.number->second;
    return read.number->first;
}

void SettingKey::save(const QString &v) const
{
    // The cache sees this write only through SettingsGeneration.
    SaveSetting(app(), QLatin1String(section), QLatin1String(key), v);
}

void SettingKey::save(int v) const
{
    // Written as decimal text, which intValue reads back unchanged.
    save(QString::number(v));
}

void SettingKey::remove() const
{
    DeleteSetting(app(), QLatin1String(section), QLatin1String(key), false, true);
}

int SettingTextToInt(const QString &text, bool *ok)
{
    bool converted = false;
    const double d = text.trimmed().toDouble(&converted);
    // Keeping the magnitude below 2147483647 makes the rounded value fit an int: "2.5" gives 2,
    // "3.5" gives 4, and "1e10" is not valid.
    const bool valid = converted && std::isfinite(d) && std::fabs(d) < 2147483647.0;
    if (ok)
        *ok = valid;
    // Halves go to the even number, as the platform's conversion rounds.
    return valid ? int(std::nearbyint(d)) : 0;
}

namespace {
// The stored number, its nearest end when it lies outside [low, high], the default when it is none.
int boundedNumber(const SettingKey &key, int low, int high)
{
    bool ok = false;
    const int stored = key.intValue(&ok);
    // A default that is no number reads as 0 and is clamped like any other value.
    return qBound(low, ok ? stored : SettingTextToInt(key.defaultValue(), nullptr), high);
}
} // namespace

int ConnectionsPerServer()
{
    // Stored "20" gives 16, "0" gives 1, and "x" gives the default 4.
    return boundedNumber(Key::Connections, MinConnectionsPerServer, MaxConnectionsPerServer);
}

int RetryCount()
{
    // Stored "-3" gives 0 and "12" gives 10.
    return boundedNumber(Key::Retries, 0, MaxRetries);
}

namespace {
// 1 TiB: far beyond any disk the files are kept on, and within range of every count.
constexpr int MaxKeptMiB = 1 << 20;
constexpr qint64 MiB = 1024 * 1024;
} // namespace

qint64 KeptFileBytes()
{
    // The clamp is applied in MiB before the multiplication, so the result is at most 2^20 × 2^20
    // = 2^40 bytes; the default "8" gives 8 × 1048576 = 8388608 bytes.
    return boundedNumber(Key::KeepProbedFileMB, 0, MaxKeptMiB) * MiB;
}

qint64 KeptTotalBytes()
{
    return boundedNumber(Key::KeepProbedTotalMB, 0, MaxKeptMiB) * MiB;
}

int RecheckKeptMinutes()
{
    // The cap, 2147483647 / 60000 = 35791 minutes, is the largest count whose milliseconds still
    // fit an int (35791 × 60000 = 2147460000).
    return boundedNumber(Key::RecheckKeptAfterMinutes, 0, std::numeric_limits<int>::max() / 60000);
}

namespace Key {
using S = SettingKey;
// For each key: its section, its name in the store, its fixed default, and for OutputDir and URL a
// default worked out on each read.
const S InstalledTo{Section::Settings, "InstalledTo", ""};
const S OutputDir{Section::Settings, "OutputDir", "", downloadDir};
// Its default is the current download directory, which the viewer passes itself.
const S ViewerDir{Section::Settings, "ViewerDir", ""};
const S BG{Section::Settings, "BG", "0"};
const S View{Section::Settings, "View", "0"};
const S Mode{Section::Settings, "Mode", "Easy"};
const S Language{Section::Settings, "Language", "Deutsch"};
const S URL{Section::Settings, "URL", "", productAddress};
const S DontSaveURL{Section::Settings, "DontSaveURL", "0"};
const S ListDisplay{Section::Settings, "ListDisplay", "0"};
const S ServerOnly{Section::Settings, "ServerOnly", "0"};
const S LevelOnly{Section::Settings, "LevelOnly", "0"};
const S DirectDownload{Section::Settings, "DirectDownload", "0"};
const S chkPreview{Section::Settings, "chkPreview", "0"};
const S chkClearList{Section::Settings, "chkClearList", "1"};
const S scrLevel{Section::Settings, "scrLevel", "-2"};
const S RunWizard{Section::Settings, "RunWizard", "1"};
const S Notify{Section::Settings, "Notify", "1"};
const S NotifyAfterScan{Section::Settings, "NotifyAfterScan", "0"};
const S Quit0{Section::Settings, "Quit0", "0"};
const S Quit1{Section::Settings, "Quit1", "0"};
const S CreateNewDir{Section::Settings, "CreateNewDir", "0"};
const S CreateNewSubDir{Section::Settings, "CreateNewSubDir", "0"};
const S ResetBar{Section::Settings, "ResetBar", "1"};
const S DontFingerFiles{Section::Settings, "DontFingerFiles", "0"};
const S SameName{Section::Settings, "SameName", "1"};
const S FileFormatProfile{Section::Settings, "FileFormatProfile", "0"};
const S Filter{Section::Settings, "Filter", "0"};
const S scrFilterH{Section::Settings, "scrFilterH", "0"};
const S scrFilterW{Section::Settings, "scrFilterW", "0"};
const S scrFilterMin{Section::Settings, "scrFilterMin", "0"};
const S scrFilterMax{Section::Settings, "scrFilterMax", "0"};
const S FilterKeywords{Section::Settings, "FilterKeywords", ""};
const S ModernPages{Section::Settings, "ModernPages", "0"};
const S Connections{Section::Settings, "Connections", "4"};
const S TrueDimensions{Section::Settings, "TrueDimensions", "0"};
const S Retries{Section::Settings, "Retries", "2"};
const S KeepProbedFileMB{Section::Settings, "KeepProbedFileMB", "8"};
const S KeepProbedTotalMB{Section::Settings, "KeepProbedTotalMB", "256"};
const S RecheckKeptAfterMinutes{Section::Settings, "RecheckKeptAfterMinutes", "10"};
const S PopUpKiller{Section::Tools, "PopUpKiller", "0"};
const S Logfile{Section::Tools, "Logfile", "0"};
const S WildcardFormat{Section::Tools, "WildcardFormat", "0"};
const S WildcardFrom{Section::Tools, "WildcardFrom", "0"};
const S WildcardTo{Section::Tools, "WildcardTo", "9"};
const S UsedGUID_MenuBar{Section::IEReg, "UsedGUID_MenuBar", "anykey"};
const S UsedGUID_ToolBar{Section::IEReg, "UsedGUID_ToolBar", "anykey"};
// Not written by the program: for a self-hosted exchange or another product site.
const S ExchangeBase{Section::Settings, "ExchangeBase", Product::ExchangeBase};
const S UpdateSite{Section::Settings, "UpdateSite", Product::UpdateSite};

namespace {
// Profiles 0 and 1 both start from PictureFormats; in each list every extension is preceded by
// "|".
const S Formats[6] = {
    {Section::Settings, "SupportedFormats", PictureFormats},
    {Section::Settings, "SupportedFormats1", PictureFormats},
    {Section::Settings, "SupportedFormats2", "|mpeg|mpg|avi|mov|divx"},
    {Section::Settings, "SupportedFormats3", "|mp3|mp2|mid|midi|mp4|wav"},
    {Section::Settings, "SupportedFormats4", "|exe|com|zip|rar|gz"},
    {Section::Settings, "SupportedFormats5", "|txt|htm|html|doc|rtf|pdf"},
};

// Each key of the table, the six format profiles included; a key left out here is not seen by
// all().
const S *const All[] = {&InstalledTo, &OutputDir, &ViewerDir, &BG, &View, &Mode, &Language, &URL, &DontSaveURL,
                        &ListDisplay, &ServerOnly, &LevelOnly, &DirectDownload, &chkPreview, &chkClearList,
                        &scrLevel, &RunWizard, &Notify, &NotifyAfterScan, &Quit0, &Quit1, &CreateNewDir,
                        &CreateNewSubDir, &ResetBar, &DontFingerFiles, &SameName, &FileFormatProfile,
                        &Formats[0], &Formats[1], &Formats[2], &Formats[3], &Formats[4], &Formats[5], &Filter,
                        &scrFilterH, &scrFilterW, &scrFilterMin, &scrFilterMax, &FilterKeywords, &PopUpKiller,
                        &Logfile, &WildcardFormat, &WildcardFrom, &WildcardTo, &UsedGUID_MenuBar,
                        &UsedGUID_ToolBar, &ModernPages, &Connections, &TrueDimensions, &Retries,
                        &KeepProbedFileMB, &KeepProbedTotalMB, &RecheckKeptAfterMinutes, &ExchangeBase,
                        &UpdateSite};
} // namespace

const SettingKey *SupportedFormats(int profile)
{
    // Any profile outside 0 to 5 gives nullptr, so callers must check the result.
    return profile >= 0 && profile < 6 ? &Formats[profile] : nullptr;
}

const SettingKey *const *all(int *count)
{
    *count = int(std::size(All));
    return All;
}
} // namespace Key
