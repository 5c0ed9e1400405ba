/*
 * Writes language texts into the main window's controls and menu entries, finding each by object
 * name. A table pairs names with text numbers. The scan and grab buttons follow the engine's
 * state, and at start the address field is filled from the settings.
 */
#include "ui/maintexts.h"

#include "core/constants.h"
#include "core/langtext.h"
#include "core/settingkeys.h"
#include "engine/engine.h"
#include "ui/mainwindow.h"
#include "widgets/objecttext.h"

namespace {
// One object name and the number of the language text it shows.
struct Caption {
    const char *name;
    int text;
};

constexpr Caption Captions[] = {
    {"ml_quit", 1},
    {"ml_FindPictures", 2},
    {"ml_view", 3},
    {"ml_config", 4},
    {"ml_help", 5},
    {"lblLevel", 8},
    {"chkClearList", 11},
    {"cmdClearList", 12},
    {"cmdGrabURL", 14},
    {"chkLevelOnly", 16},
    {"chkServerOnly", 17},
    {"optListDisplay(0)", 18},
    {"optListDisplay(1)", 19},
    {"ml_LanguageMain", 104},
    {"ml_extras", 116},
    {"ml_hlp", 117},
    {"ml_main", 119},
    {"chkDirectDownload", 135},
    {"chkPreview", 136},
    {"ml_Mode", 156},
    {"ml_ModeEasy", 157},
    {"ml_ModeAdvanced", 158},
    {"ml_LoadList", 162},
    {"ml_SaveList", 163},
    {"ml_CheckForNewVersion", 164},
    {"ml_ImportFav", 175},
    {"ml_Wizard", 203},
    {"ml_ResetConfig", 215},
    {"ml_Tools", 225},
    {"ml_PopUpKiller", 226},
    {"ml_WildcardGen", 235},
    {"ml_CopyListEntrySub", 237},
    {"ml_FindnScan", 245},
    {"ml_CreateLogfile", 246},
    {"ml_ShowLogfile", 247},
    {"ml_ImportTxt", 251},
};

// Labels that show values: their resting texts.
constexpr Caption ValueCaptions[] = {{"lblFileInfo(0)", 137}, {"lblFileInfo(1)", 138}, {"lblFileInfo(2)", 139}};

// Searches the window's descendants by object name on every call; menus and entries are found
// because they carry their names as object names.
void setCaption(MainWindow &window, const char *name, const QString &text)
{
    SetObjectText(window.findChild<QObject *>(QLatin1String(name)), text);
}

void applyRestingTexts(MainWindow &window)
{
    for (const Caption &c : ValueCaptions)
        setCaption(window, c.name, RequireLangText(c.text));
    // With text 9 as "X", the label reads "0X (0 MB)", a count and size of zero.
    setCaption(window, "lblFoundPics", QLatin1Char('0') + RequireLangText(9) + QLatin1String(" (0 MB)"));
    QString loaded = RequireLangText(134);
    // Both placeholders VAR1 and VAR2 become 0, the resting counts.
    loaded.replace(QLatin1String("VAR2"), QLatin1String("0")).replace(QLatin1String("VAR1"), QLatin1String("0"));
    setCaption(window, "lblDownloadedPics", loaded);
}
} // namespace

void ApplyMainWindowTexts(MainWindow &window, bool reload)
{
    const Engine &engine = window.engine();
    for (const Caption &c : Captions)
        setCaption(window, c.name, RequireLangText(c.text));
    // Each of these buttons takes one of two texts by whether a scan or download runs, so
    // reapplying the texts mid-run keeps the matching caption.
    setCaption(window, "cmdScan", RequireLangText(engine.scan.IsScanning ? 118 : 7));
    setCaption(window, "cmdGrab", RequireLangText(engine.flags.IsDownloading ? 126 : 13));
    setCaption(window, "ml_infos", RequireLangText(6) + QLatin1String(Product::Name) + QLatin1String("..."));
    if (reload || engine.flags.IsStarting)
        applyRestingTexts(window);
    // The address field is filled only at start, so a later language change keeps what the user
    // typed.
    if (!engine.flags.IsStarting)
        return;
    const QString productAddress = RequireLangText(83);
    // Any DontSaveURL value other than "0" puts text 83 in the field instead of the saved address.
    const bool keepNoAddress = Key::DontSaveURL.value() != QLatin1String("0");
    setCaption(window, "txtURL", keepNoAddress ? productAddress : Key::URL.value());
}
