/*
 * Builds and runs the settings dialog. The constructor creates the three tabs and the button row,
 * connects the handlers and registers applyTexts for the dialog's language texts. prepare then
 * applies the texts and the look and loads the settings; only a true result lets ShowConfigDialog
 * show the dialog modally. applyTexts looks up every caption from the Captions table by object
 * name and also sets frame titles, tab texts, profile names and derived texts. OK saves and closes
 * only when SaveUserSettings succeeds; Apply saves and stays open.
 */
#include "ui/configdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "browser/hostmanifests.h"
#include "core/langtext.h"
#include "widgets/languagetexts.h"
#include "ui/mainwindow.h"
#include "widgets/modalwindow.h"
#include "widgets/namedwidget.h"
#include "widgets/objecttext.h"
#include "widgets/viewstyle.h"

namespace {
constexpr int ConnectionsText = 263;
constexpr int TrueDimensionsText = 267;
constexpr int RetriesText = 268;
// The two steps that add the extension to a browser; VAR1 the Firefox package, VAR2 the folder.
constexpr int BrowserExtensionText = 269;

// One caption: the object name findChild looks up and the number of its language text.
struct Caption {
    const char *name;
    int text;
};

// The names, including indexed ones such as "chkIE(0)", must match the object names given when the
// controls are created, since applyTexts finds the controls by these names.
constexpr Caption Captions[] = {
    {"chkFilter", 27},        {"chkIE(0)", 28},      {"chkIE(1)", 29},         {"optBG(0)", 30},
    {"optBG(1)", 31},         {"optBG(2)", 32},      {"optSameNames(0)", 33},  {"optSameNames(1)", 34},
    {"optSameNames(2)", 35},  {"lblFilter(0)", 36},  {"lblFilter(1)", 37},     {"lblFilter(2)", 38},
    {"lblFilter(3)", 145},    {"lblFilter(4)", 146}, {"lblTip", 39},           {"cmdOK", 43},
    {"cmdCancel", 44},        {"cmdApply", 45},      {"chkNotify(0)", 46},     {"chkNotify(1)", 147},
    {"lblPreview", 47},       {"optView(0)", 132},   {"optView(1)", 133},      {"chkNewDir", 149},
    {"chkResetBar", 173},     {"chkNewSubDir", 174}, {"chkRunWizard", 205},    {"chkFingerFiles", 224},
    {"chkQuit(0)", 248},      {"chkQuit(1)", 249},   {"chkDontSaveURLs", 250}, {"cmdAddFormat", 208},
    {"cmdRemoveFormat", 209}, {"lblProfile", 244},    {"chkModernPages", 258},  {"lblConnections", ConnectionsText},
    {"chkTrueDimensions", TrueDimensionsText}, {"lblRetries", RetriesText},
};

// fraConfig(0) to fraConfig(9).
constexpr int FrameTexts[10] = {21, 22, 23, 24, 25, 26, 131, 159, 204, 223};
// In the order the tabs are created: Download, Erweitert, Programmablauf.
constexpr int TabTexts[3] = {40, 41, 42};
// Six consecutive texts starting here fill cboProfile, one for each of the six profile lists.
constexpr int FirstProfileText = 238;
constexpr int WindowCaptionText = 48;
} // namespace

ConfigDialog::ConfigDialog(MainWindow &main) : QDialog(&main), m_main(main)
{
    setObjectName(QStringLiteral("frmConfig"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // The controls must exist before connectHandlers wires them.
    createControls();
    connectHandlers();
    RegisterLanguageTexts(QStringLiteral("frmConfig"), this, [this](bool) { applyTexts(); });
}

bool ConfigDialog::prepare()
{
    if (!ApplyLanguageTexts(QStringLiteral("frmConfig"), false))
        return false;
    ApplyViewStyle();
    // The settings are loaded only after the texts succeeded; on failure nothing is loaded.
    loadSettings();
    return true;
}

void ConfigDialog::createControls()
{
    auto *layout = new QVBoxLayout(this);
    m_c.tabConfig = MakeNamed<QTabWidget>(this, QStringLiteral("tabConfig"));
    CreateDownloadTab(m_c);
    CreateAdvancedTab(m_c);
    CreateProgramTab(m_c);
    layout->addWidget(m_c.tabConfig);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_c.cmdOK = MakeNamed<QPushButton>(this, QStringLiteral("cmdOK"));
    m_c.cmdCancel = MakeNamed<QPushButton>(this, QStringLiteral("cmdCancel"));
    m_c.cmdApply = MakeNamed<QPushButton>(this, QStringLiteral("cmdApply"));
    for (QPushButton *b : {m_c.cmdOK, m_c.cmdCancel, m_c.cmdApply}) {
        // With auto-default off, a focused button never takes over Enter, so Enter always means
        // cmdOK.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    m_c.cmdOK->setDefault(true);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(m_c.cmdOK, &QPushButton::clicked, this, [this] {
        // A refused or uncreatable directory keeps the dialog open.
        if (SaveUserSettings())
            accept();
    });
    connect(m_c.cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_c.cmdApply, &QPushButton::clicked, this, [this] { SaveUserSettings(); });
}

// Raises LanguageError for a text the file lacks.
void ConfigDialog::applyTexts()
{
    setWindowTitle(RequireLangText(WindowCaptionText));
    for (const Caption &c : Captions)
        SetObjectText(findChild<QObject *>(QLatin1String(c.name)), RequireLangText(c.text));
    for (int i = 0; i < 10; ++i)
        m_c.fraConfig[i]->setTitle(RequireLangText(FrameTexts[i]));
    for (int i = 0; i < 3; ++i)
        m_c.tabConfig->setTabText(i, RequireLangText(TabTexts[i]));
    // Refilled without counting as a choice of the user.
    const QSignalBlocker blocker(m_c.cboProfile);
    // The index survives the clear, and the blocker keeps profileChosen and enableApply from
    // firing; a chosen index of -1 leaves the box unselected.
    const int chosen = m_c.cboProfile->currentIndex();
    m_c.cboProfile->clear();
    for (int i = 0; i < 6; ++i)
        m_c.cboProfile->addItem(RequireLangText(FirstProfileText + i));
    m_c.cboProfile->setCurrentIndex(chosen);
    // The boxes are rewritten because the no-limit text depends on the language.
    for (int i = 0; i < 4; ++i)
        showFilterValue(i);
    // Newlines are expanded first, then VAR1 and VAR2 receive the shipped paths.
    m_c.lblBrowserExtension->setText(WithNewlines(RequireLangText(BrowserExtensionText))
                                         .replace(QLatin1String("VAR1"), ShippedFirefoxExtension())
                                         .replace(QLatin1String("VAR2"), ShippedExtensionDirectory()));
}

bool ConfigDialog::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && ApplyLanguageTexts(QStringLiteral("frmConfig"), false))
        ApplyViewStyle();
    return QDialog::event(event);
}

void ShowConfigDialog(MainWindow &main)
{
    // A new dialog is built for each showing and destroyed when the function returns.
    ConfigDialog dialog(main);
    if (dialog.prepare())
        ShowModal(dialog);
}
