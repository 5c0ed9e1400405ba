// The settings dialog and the settings store: opening loads every control, SaveUserSettings writes
// them back in one pass.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <optional>

#include "browser/ieregistration.h"
#include "core/settingkeys.h"
#include "engine/engine.h"
#include "ui/configdialog.h"
#include "widgets/folderchoice.h"
#include "ui/mainbackground.h"
#include "ui/mainwindow.h"
#include "widgets/viewstyle.h"

namespace {

// The check boxes and their keys, in the order they are loaded and saved.
QList<std::pair<QCheckBox *, const SettingKey *>> checkBoxKeys(const ConfigControls &c)
{
    // Loading and saving both walk this one list, so a box missing here is neither loaded nor
    // saved.
    return {{c.chkNotify[0], &Key::Notify},
            {c.chkNotify[1], &Key::NotifyAfterScan},
            {c.chkQuit[0], &Key::Quit0},
            {c.chkQuit[1], &Key::Quit1},
            {c.chkNewDir, &Key::CreateNewDir},
            {c.chkNewSubDir, &Key::CreateNewSubDir},
            {c.chkResetBar, &Key::ResetBar},
            {c.chkRunWizard, &Key::RunWizard},
            {c.chkFingerFiles, &Key::DontFingerFiles},
            {c.chkModernPages, &Key::ModernPages},
            {c.chkTrueDimensions, &Key::TrueDimensions},
            {c.chkDontSaveURLs, &Key::DontSaveURL}};
}

// Indexed like filters[]: the scroll bar at index i is loaded from and saved to FilterKeys[i].
const SettingKey *const FilterKeys[4] = {&Key::scrFilterH, &Key::scrFilterW, &Key::scrFilterMin, &Key::scrFilterMax};

// The stored number when it is one and lies in [low, high]; a value that does not fit its control
// leaves the control as it was.
std::optional<int> storedInRange(const SettingKey &key, int low, int high)
{
    bool ok = false;
    const int value = key.intValue(&ok);
    // Example: a stored 7 with range [0, 5] gives nullopt, and so does text that is not a number.
    // The caller then leaves its control unchanged.
    return ok && value >= low && value <= high ? std::optional<int>(value) : std::nullopt;
}

void loadCheck(QCheckBox *box, const SettingKey &key)
{
    // Only a 0 or a 1 is taken: 1 ticks the box and 0 unticks it.
    if (const auto v = storedInRange(key, 0, 1))
        box->setChecked(*v == 1);
}

template <size_t N> void loadOption(QRadioButton *const (&group)[N], const SettingKey &key)
{
    // The range is [0, N-1], so the index always names an existing button. For optBG, with N = 3,
    // a stored 3 is ignored.
    if (const auto v = storedInRange(key, 0, int(N) - 1))
        group[*v]->setChecked(true);
}

template <size_t N> int selectedOption(QRadioButton *const (&group)[N])
{
    // The first checked button wins; -1 means none is checked, and the callers then skip saving.
    for (size_t i = 0; i < N; ++i)
        if (group[i]->isChecked())
            return int(i);
    return -1;
}

QString checkValue(const QCheckBox *box)
{
    return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}
} // namespace

void ConfigDialog::loadSettings()
{
    loadOptionsAndBoxes();
    // The format lists of all six profiles are loaded into m_profileFormats before fillFormats
    // runs for the stored profile.
    for (int i = 0; i < 6; ++i)
        m_profileFormats[i] = Key::SupportedFormats(i)->value();
    if (const auto profile = storedInRange(Key::FileFormatProfile, 0, 5))
        fillFormats(*profile);
    m_c.chkIE[0]->setChecked(IsIEToolbarRegistered());
    m_c.chkIE[1]->setChecked(IsIEMenuRegistered());
    loadLookAndFilters();
    // Runs after loadOptionsAndBoxes has set chkFingerFiles, so it follows the loaded value.
    fingerFilesChanged();
    m_c.txtFilter->setText(Key::FilterKeywords.value());
    // Done last so that Apply starts greyed, with nothing yet differing from the store.
    m_c.cmdApply->setEnabled(false);
}

void ConfigDialog::loadOptionsAndBoxes()
{
    loadOption(m_c.optSameNames, Key::SameName);
    m_c.txtDir->setText(Key::OutputDir.value());
    for (const auto &[box, key] : checkBoxKeys(m_c))
        loadCheck(box, *key);
    if (const auto profile = storedInRange(Key::FileFormatProfile, 0, 5))
        m_c.cboProfile->setCurrentIndex(*profile);
    m_c.spnConnections->setValue(ConnectionsPerServer());
    m_c.spnRetries->setValue(RetryCount());
}

void ConfigDialog::loadLookAndFilters()
{
    // The browser boxes stay greyed and unticked until the browser registration exists; they then
    // show whether the toolbar button and the menu entry are registered.
    loadOption(m_c.optBG, Key::BG);
    loadOption(m_c.optView, Key::View);
    loadCheck(m_c.chkFilter, Key::Filter);
    for (int i = 0; i < 4; ++i) {
        QScrollBar *bar = m_c.filters[i].bar;
        // The bar's own minimum and maximum are the range, so a stored value the bar cannot take
        // is dropped.
        if (const auto v = storedInRange(*FilterKeys[i], bar->minimum(), bar->maximum()))
            bar->setValue(*v);
        // Called for every bar, including one whose value was not loaded, so the shown number
        // always matches the bar.
        showFilterValue(i);
    }
}

bool ConfigDialog::SaveUserSettings()
{
    // The typed directory is checked first; if it is refused, nothing is saved and Apply keeps its
    // state.
    if (!UseTypedDirectory(m_c.txtDir, m_main.engine()))
        return false;
    if (const int sameName = selectedOption(m_c.optSameNames); sameName >= 0)
        Key::SameName.save(sameName);
    saveChecksAndProfiles();
    saveBrowserIntegration();
    saveBackground();
    saveLookAndFilters();
    m_c.cmdApply->setEnabled(false);
    return true;
}

void ConfigDialog::saveChecksAndProfiles()
{
    for (const auto &[box, key] : checkBoxKeys(m_c))
        key->save(checkValue(box));
    // An empty combo box gives -1, and -1 is saved as is.
    Key::FileFormatProfile.save(m_c.cboProfile->currentIndex());
    Key::Connections.save(m_c.spnConnections->value());
    Key::Retries.save(m_c.spnRetries->value());
    // All six profiles' format lists are written back, not just the selected one.
    for (int i = 0; i < 6; ++i)
        Key::SupportedFormats(i)->save(m_profileFormats[i]);
}

// Runs on every save, also when a box did not change; a greyed box changes nothing.
void ConfigDialog::saveBrowserIntegration()
{
    if (m_c.chkIE[0]->isEnabled())
        m_c.chkIE[0]->isChecked() ? RegisterIEToolbar() : UnregisterIEToolbar();
    if (m_c.chkIE[1]->isEnabled())
        m_c.chkIE[1]->isChecked() ? RegisterIEMenu() : UnregisterIEMenu();
}

void ConfigDialog::saveBackground()
{
    const int bg = selectedOption(m_c.optBG);
    // With no option checked, neither the key nor the main window's background changes.
    if (bg < 0)
        return;
    Key::BG.save(bg);
    // The main window shows the new background straight away.
    ShowBackgroundSetting(m_main, bg);
}

void ConfigDialog::saveLookAndFilters()
{
    // The view style is applied only when a view was actually saved.
    if (const int view = selectedOption(m_c.optView); view >= 0) {
        Key::View.save(view);
        ApplyViewStyle();
    }
    Key::Filter.save(checkValue(m_c.chkFilter));
    for (int i = 0; i < 4; ++i)
        FilterKeys[i]->save(m_c.filters[i].bar->value());
    Key::FilterKeywords.save(m_c.txtFilter->text());
}
