#pragma once

#include <QDialog>

#include "ui/configcontrols.h"

class MainWindow;

// frmConfig, the settings dialog: loads every control from the settings store when it is opened,
// writes nothing before OK or Apply, and then validates the download directory and writes every
// key of the dialog in one pass (SaveUserSettings). Created for one showing over the main window.
class ConfigDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ConfigDialog(MainWindow &main);

    // Opening: the language texts, the look, then every control from the settings store. False
    // when the language texts failed (the program is then ending).
    bool prepare();

    const ConfigControls &controls() const { return m_c; }
    // The dialog's working copy of the six extension lists, each "|ext|ext...".
    const QString &ProfileFormats(int profile) const { return m_profileFormats[profile]; }

    // Validates the download directory and writes every key of the dialog; false when the save
    // stopped (the directory was refused or could not be created), with nothing written.
    bool SaveUserSettings();
    // Adds an extension to the chosen profile, or selects it when the profile has it already.
    void addFormat(const QString &extension);

protected:
    bool event(QEvent *event) override;

private:
    void createControls();
    void applyTexts();
    void connectHandlers();
    void connectDependentStates();
    void connectFormatHandlers();
    void connectApplyEnabling();
    void loadSettings();
    void loadOptionsAndBoxes();
    void loadLookAndFilters();

    void setFilterFieldsEnabled(bool on);
    void fingerFilesChanged();
    void filterScrolled(int index);
    void showFilterValue(int index);
    void backgroundChosen(int index);
    void chooseDirectory();
    void profileChosen(int profile);
    void fillFormats(int profile);
    void rebuildProfileFormats();
    void removeFormat();
    void showAddFormat();
    void enableApply();

    void saveChecksAndProfiles();
    void saveBrowserIntegration();
    void saveBackground();
    void saveLookAndFilters();

    MainWindow &m_main;
    ConfigControls m_c{};
    QString m_profileFormats[6];
};

// The menu entry ml_config and the download driver's way out of an unusable download directory:
// shows frmConfig modally over the main window.
void ShowConfigDialog(MainWindow &main);
