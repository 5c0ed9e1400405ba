#pragma once

#include <QString>

// One key of the settings store with the default every reader uses. The table in settingkeys.cpp
// is the only place a default is written down.
struct SettingKey {
    const char *section;
    const char *key;
    const char *fixedDefault;
    QString (*computedDefault)() = nullptr;

    QString defaultValue() const;
    // Reads the key as the store holds it now, with its default when the store holds none.
    QString value() const;
    // Reads the key as a whole number; ok is false when the stored text is not a number.
    int intValue(bool *ok = nullptr) const;
    void save(const QString &value) const;
    void save(int value) const;
    void remove() const;
};

namespace Section {
inline constexpr char Settings[] = "Settings";
inline constexpr char Tools[] = "Settings\\Tools";
inline constexpr char IEReg[] = "IEReg";
} // namespace Section

namespace Key {
extern const SettingKey InstalledTo, OutputDir, ViewerDir, BG, View, Mode, Language, URL, DontSaveURL, ListDisplay,
    ServerOnly, LevelOnly, DirectDownload, chkPreview, chkClearList, scrLevel, RunWizard, Notify, NotifyAfterScan,
    Quit0, Quit1, CreateNewDir, CreateNewSubDir, ResetBar, DontFingerFiles, SameName, FileFormatProfile, Filter,
    scrFilterH, scrFilterW, scrFilterMin, scrFilterMax, FilterKeywords, PopUpKiller, Logfile, WildcardFormat,
    WildcardFrom, WildcardTo, UsedGUID_MenuBar, UsedGUID_ToolBar, ModernPages, Connections, TrueDimensions, Retries,
    ExchangeBase, UpdateSite, KeepProbedFileMB, KeepProbedTotalMB, RecheckKeptAfterMinutes;
// The extension list of profile 0 to 5; nullptr for any other number.
const SettingKey *SupportedFormats(int profile);
// Every key of the table, for tools that walk them all.
const SettingKey *const *all(int *count);
} // namespace Key

// For this run of the program only: the key reads as value, whatever the store holds. Nothing is
// written; the console front end uses it for its options.
void OverrideSettingForRun(const SettingKey &key, const QString &value);

// The extension list that profiles 0 and 1 start with; the wizard always uses it.
inline constexpr char PictureFormats[] = "|bmp|jpg|jpeg|png|gif|lwf|tif";
// What the two picture profiles accept beyond their list while modern pages are read.
inline constexpr char ModernPictureFormats[] = "|webp|avif|svg";

// Reads a stored text as the platform's text-to-number conversion would: surrounding blanks are
// allowed, a decimal fraction is rounded; ok is false for anything else.
int SettingTextToInt(const QString &text, bool *ok);

// True while pages are read as today's browsers read them (setting "ModernPages").
inline bool ModernPagesActive()
{
    return Key::ModernPages.intValue() == 1;
}

// How many requests may run at once to one server (setting "Connections"); 1 asks one thing at a
// time. A stored value outside the range is taken as its nearest end, one that is no number as the
// default.
inline constexpr int MinConnectionsPerServer = 1;
inline constexpr int MaxConnectionsPerServer = 16;
int ConnectionsPerServer();

// True while the size probe reads each picture's true pixel size from the first bytes of its file
// (setting "TrueDimensions").
inline bool TrueDimensionsActive()
{
    return Key::TrueDimensions.intValue() == 1;
}

// How often a download that failed in a way that may pass is asked for again (setting "Retries"),
// 0 to MaxRetries; a stored value outside the range is taken as its nearest end, one that is no
// number as the default.
inline constexpr int MaxRetries = 10;
int RetryCount();

// What the size probes keep of the files a run may download, so that each is fetched once: the
// whole body of a file of at most KeptFileBytes, up to KeptTotalBytes in all (settings
// "KeepProbedFileMB" and "KeepProbedTotalMB", in MiB; 0 keeps none). A stored value outside the
// range is taken as its nearest end, one that is no number as the default.
qint64 KeptFileBytes();
qint64 KeptTotalBytes();
// A kept file saved more than this many minutes after its probe is first asked about again, whether
// it changed meanwhile (setting "RecheckKeptAfterMinutes").
int RecheckKeptMinutes();
