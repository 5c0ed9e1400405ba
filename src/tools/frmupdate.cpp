/*
 * A dialog that checks for a new version and can download and start its installer. Each activation
 * applies the language texts and the look. On the first activation only, CheckForUpdate places the
 * progress bar over a hidden placeholder label, reads the offer through the engine's inetDL, and
 * enables Start only when an update is offered. cmdStartUpdate_Click downloads with progress under
 * the IsDownloading flag; a verified installer that starts quits the program, and any other result
 * re-enables the buttons. reject, used for closing, cancels a running download through the
 * engine's transfers.
 */
#include "tools/frmupdate.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "core/langtext.h"
#include "engine/engine.h"
#include "tools/toolform.h"
#include "tools/updatedownload.h"
#include "widgets/languagetexts.h"
#include "widgets/objecttext.h"
#include "widgets/progressbar.h"
#include "widgets/viewstyle.h"

namespace {
namespace Text {
// Language text numbers this dialog reads.
constexpr int Caption = 218;
constexpr int Checking = 219;
constexpr int StartNote = 220;
constexpr int Start = 221;
constexpr int Close = 222;
// New: the installer did not arrive whole or did not match its checksum.
constexpr int DownloadFailed = 252;
} // namespace Text

constexpr int WindowWidth = 420;
constexpr int WindowHeight = 214;

// Controls placed by object name by PlaceControls.
constexpr FormPlace Places[] = {
    {"lblUpdate(1)", 10, 10, 400, 88},     {"lblUpdate(0)", 10, 106, 400, 36}, {"lblProgBarPos", 10, 148, 400, 18},
    {"cmdStartUpdate", 188, 178, 106, 26}, {"cmdClose", 304, 178, 106, 26},
};

// Plain, wrapped text aligned top-left, so a long result fills its box from the top.
QLabel *makeLabel(QWidget *parent, const QString &name, const QString &caption)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // Keeps a focused button from becoming the dialog's default, so Enter does not press Start or
    // Close by accident.
    button->setAutoDefault(false);
    return button;
}

void setBackground(QWidget *w, const QColor &color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
    // Without autoFillBackground, a label does not paint its Window colour.
    w->setAutoFillBackground(true);
}

// Language texts break lines with "\r\n"; a label breaks them at "\n".
QString labelText(const QString &text)
{
    return QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}
} // namespace

FrmUpdate::FrmUpdate(Engine &engine, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_engine(engine)
{
    setObjectName(QStringLiteral("frmUpdate"));
    setWindowTitle(QStringLiteral("Auf neue Version prüfen"));
    m_result = makeLabel(this, IndexedName("lblUpdate", 1), QStringLiteral("Prüfe auf neue Version..."));
    setBackground(m_result, Qt::white);
    m_result->setMargin(4);
    m_offerNote = makeLabel(this, IndexedName("lblUpdate", 0),
                            QStringLiteral("Klicken Sie auf \"Start\", wenn Sie die aktuelle Version jetzt "
                                           "herunterladen und installieren möchten:"));
    m_offerNote->setEnabled(false);
    // Never shown; it only lends its geometry and colours to the progress bar.
    m_barPlace = makeLabel(this, QStringLiteral("lblProgBarPos"), QString());
    m_barPlace->hide();
    m_start = makeButton(this, "cmdStartUpdate", QStringLiteral("Start"));
    m_start->setEnabled(false);
    m_close = makeButton(this, "cmdClose", QStringLiteral("Schliessen"));
    SetUpToolWindow(this, WindowWidth, WindowHeight);
    PlaceControls(this, Places);
    connect(m_start, &QPushButton::clicked, this, &FrmUpdate::cmdStartUpdate_Click);
    connect(m_close, &QPushButton::clicked, this, &FrmUpdate::reject);
    RegisterLanguageTexts(QStringLiteral("frmUpdate"), this, [this](bool) { applyTexts(); });
}

FrmUpdate::~FrmUpdate() = default;

void FrmUpdate::applyTexts()
{
    setWindowTitle(RequireLangText(Text::Caption));
    m_offerNote->setText(RequireLangText(Text::StartNote));
    m_start->setText(RequireLangText(Text::Start));
    m_close->setText(RequireLangText(Text::Close));
}

void FrmUpdate::activate()
{
    if (!ApplyLanguageTexts(QStringLiteral("frmUpdate"), false))
        return;
    ApplyViewStyle();
    // Once per showing: a check run again on a later activation would cancel a running download.
    if (m_checked)
        return;
    // Set before the check, so an activation during the check does not start a second one.
    m_checked = true;
    CheckForUpdate();
}

void FrmUpdate::SetUpdateProgressbar()
{
    m_bar = std::make_unique<clsProgressBar>();
    const QRect r = m_barPlace->geometry();
    // The bar runs from 0 to 100 to match the percent values of the download. If creation fails,
    // the styling is skipped.
    if (!m_bar->CreateProgressBar(this, r.x(), r.y(), r.width(), r.height(), 0, 100, 0))
        return;
    m_bar->setSmoothScrolling(true);
    m_bar->setVertical(false);
    m_bar->setBackColor(m_barPlace->palette().color(QPalette::Window));
    m_bar->setBarColor(m_barPlace->palette().color(QPalette::WindowText));
}

void FrmUpdate::CheckForUpdate()
{
    SetUpdateProgressbar();
    showResult(LangText(Text::Checking));
    // The offer is kept for cmdStartUpdate_Click.
    m_offer = ReadUpdateOffer(m_engine.inetDL);
    showResult(UpdateCheckText(m_offer));
    const bool offered = CheckOffer(m_offer) == UpdateCheck::Offered;
    m_offerNote->setEnabled(offered);
    m_start->setEnabled(offered);
}

void FrmUpdate::cmdStartUpdate_Click()
{
    ProgramFlags &flags = m_engine.flags;
    // Set first, so reject can cancel the download, and so the exchange window refuses to change
    // the address while the download runs.
    flags.IsDownloading = true;
    // Only reject, for example through the title bar or Escape, can end the dialog while the
    // download runs.
    m_close->setEnabled(false);
    m_start->setEnabled(false);
    clsProgressBar *bar = m_bar.get();
    InstallerFile installer;
    const UpdateDownload result =
        DownloadUpdate(m_engine, m_offer, installer, [bar](int percent) { bar->setValue(percent); });
    if (result == UpdateDownload::Verified && installer.start()) {
        // Quits only when the installer was verified and has started.
        m_engine.view().quit();
        return;
    }
    // A download stopped through reject shows no failure text.
    if (result != UpdateDownload::Stopped)
        showResult(WithNewlines(LangText(Text::DownloadFailed)));
    flags.IsDownloading = false;
    m_close->setEnabled(true);
    m_start->setEnabled(true);
}

void FrmUpdate::showResult(const QString &text)
{
    m_result->setText(labelText(text));
}

bool FrmUpdate::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        activate();
    return QDialog::event(event);
}

// A modal window is the active one once it is shown, also where the platform does not report it.
void FrmUpdate::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Deferred so that activate runs after showing has finished; m_checked keeps a later
    // WindowActivate from checking again.
    QTimer::singleShot(0, this, &FrmUpdate::activate);
}

// Closing while the installer is being downloaded stops the download.
void FrmUpdate::reject()
{
    if (m_engine.flags.IsDownloading) {
        // Cleared before the cancels, so DownloadUpdate can tell a stop from a failure.
        m_engine.flags.IsDownloading = false;
        m_engine.inetHeader.Cancel();
        m_engine.inetDL.Cancel();
    }
    QDialog::reject();
}
