#pragma once

#include <QSize>
#include <QString>

// The controls of the main window that the engine reads or changes, by their window names.
enum class Control {
    txtURL,
    cmdGrabURL,
    cmdScan,
    cmdGrab,
    chkClearList,
    lstFoundURLs,
    chkLevelOnly,
    chkServerOnly,
    chkDirectDownload,
    chkPreview,
    cmdClearList,
    lblFileInfo0,
    lblFileInfo1,
    lblFileInfo2,
    txtLevel,
    scrLevel,
    lblLevel,
    lblScanState,
    lblFoundPics,
    lblDownloadedPics,
    optListDisplay,
    ml_config,
    ml_CheckForNewVersion,
    ml_LoadList,
    ml_Tools,
    ml_ResetConfig,
    ml_Wizard,
    ml_ImportFav,
    ml_FindnScan,
    ml_CreateLogfile,
    // The site exchange window's button that takes over an address, and its list of addresses.
    exchangeApply,
    lstExchange,
    // The wizard's label that counts the files found so far.
    wizardSearchingCount,
};

// What the engine needs of a front end: the main window implements it with widgets, the console
// front end on the terminal, tests with a recording fake. Every operation may do nothing.
class EngineView
{
public:
    virtual ~EngineView() = default;

    virtual void setEnabled(Control, bool) {}
    // Caption of a button, label or check box; the text of a text box.
    virtual void setText(Control, const QString &) {}
    // False when the view shows neither the scan state nor the found totals (lblScanState,
    // lblFoundPics, lblFileInfo0): the engine then spares the texts it would make at every tag.
    virtual bool showsScanTexts() const { return true; }
    virtual QString text(Control) const { return {}; }
    // Check boxes and menu check marks.
    virtual bool isChecked(Control) const { return false; }
    virtual void setChecked(Control, bool) {}
    // Scroll bar value, or the index of the selected option of a group.
    virtual int value(Control) const { return 0; }
    // How many entries a list holds; 0 while its window does not exist.
    virtual int entryCount(Control) const { return 0; }

    virtual void setBusyPointer(bool) {}
    virtual void setCaption(const QString &) {}
    // The main progress bar, the preview's bar and the wizard's bar, in per cent.
    virtual void setProgress(int) {}
    virtual void setPreviewProgress(int) {}
    virtual void setWizardProgress(int) {}

    // The preview box (picPreview, imgPreview): shows a picture file scaled into the box (placed by
    // FitPreview) and gives the picture's size in pixels, or an invalid size when it cannot be read.
    virtual QSize showPreviewPicture(const QString &) { return {}; }
    virtual void clearPreviewPicture() {}
    // White while a preview is shown, the inactive-border colour otherwise.
    virtual void setPreviewBoxWhite(bool) {}

    // Shows a directory in the desktop's file manager.
    virtual void openDirectory(const QString &) {}
    // Shows the settings dialog modally (the download directory could not be used).
    virtual void showSettingsDialog() {}
    // Ends the program through its quit command.
    virtual void quit() {}

    // A start page or a file the user asked for could not be read or saved; reason says why ("HTTP
    // 404 Not Found", "Connection refused", "cannot write ..."). The window shows it in its status
    // line already; the console reports it.
    virtual void fetchFailed(const QString &, const QString &) {}
    // A file's transfer failed and is asked for again; what says which retry, when, and why ("retry 1
    // of 2 in 1.0 s: HTTP 503 Service Unavailable"). The log holds it; the console reports it.
    virtual void retrying(const QString &, const QString &) {}
};
