/*
 * A tool window for the site exchange. The find tab fetches the chosen category's list file
 * through m_inet, draws up to six sites into lstExchange and m_sites, and shows the selected row's
 * details; that address can be opened, taken into the main window's address box, or reported. The
 * submit tab sends a typed address with a trimmed description, then a notice. Every request goes
 * through runRequest, which disables the window while it runs; closeEvent holds back a close until
 * the request returns. Texts come from the language texts registered under "frmExchange", and the
 * engine flag ExchangeOpen is true between a successful activation and a close.
 */
#include "tools/frmexchange.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTimer>

#include "core/langtext.h"
#include "core/messages.h"
#include "engine/engine.h"
#include "platform/httprequest.h"
#include "platform/shell.h"
#include "tools/exchangerequests.h"
#include "tools/exchangetransfer.h"
#include "tools/toolform.h"
#include "widgets/languagetexts.h"
#include "widgets/viewstyle.h"

namespace {
namespace Text {
// Language text numbers this window reads through LangText and RequireLangText.
constexpr int Caption = 57;
constexpr int FindTab = 51;
constexpr int SubmitTab = 52;
constexpr int Details = 170;
constexpr int LinkTip = 142;
constexpr int Waiting = 110;
constexpr int NoneFound = 111;
constexpr int Sending = 112;
constexpr int ReportQuestion = 114;
constexpr int ReportThanks = 115;
constexpr int SubmitQuestion = 143;
constexpr int NotSubmitted = 266;
} // namespace Text

// An object name paired with the language text that applyTexts writes into that object's "text"
// property.
struct Caption {
    const char *name;
    int text;
};

// The names must match the object names given in CreateExchangeControls; findChild looks them up
// by name, and a name with no match is skipped without notice.
constexpr Caption Captions[] = {
    {"cmdReport", 49},     {"lblExchange(0)", 50},  {"cmdApply", 53},        {"cmdClose", 54},
    {"cmdFind", 55},       {"cmdSubmit", 56},       {"lblExchange(1)", 141}, {"cmdOpen", 142},
    {"cmdApplyFrom", 161}, {"lblExchange(2)", 171}, {"lblExchange(3)", 172},
};

// Texts from the server or the user may look like markup; a tool tip shows them as they are.
QString plainToolTip(const QString &text)
{
    // Escapes markup characters, so the tip shows the text literally, and keeps a long address on
    // one line instead of wrapping it.
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap);
}

// DrawSites' source of whole numbers from 0 to n - 1, taken from the global generator.
int randomBelow(int n)
{
    return int(QRandomGenerator::global()->bounded(n));
}
} // namespace

// CustomizeWindowHint limits the frame to the hints listed, so the window has a title, a system
// menu, minimize and close, but no maximize. m_c is built in the initializer list because
// connectControls needs the controls.
FrmExchange::FrmExchange(Engine &engine, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_engine(engine), m_inet(HttpTransfer::Purpose::Exchange), m_c(CreateExchangeControls(this))
{
    setObjectName(QStringLiteral("frmExchange"));
    // The window is deleted once a close is accepted, which is why ShowExchange has to skip
    // windows marked m_closed.
    setAttribute(Qt::WA_DeleteOnClose);
    // A German title that stays until applyTexts sets the language text.
    setWindowTitle(QStringLiteral("Bilder finden"));
    m_inet.setObjectName(QStringLiteral("inetExchange"));
    connectControls();
    // The registered callback passes the reload argument on to applyTexts.
    RegisterLanguageTexts(QStringLiteral("frmExchange"), this, [this](bool reload) { applyTexts(reload); });
}

FrmExchange::~FrmExchange() = default;

// Only direct children of owner are searched. A closed window still waiting for deletion is passed
// over, and when several match, the last one found is used.
FrmExchange *FrmExchange::ShowExchange(Engine &engine, QWidget *owner)
{
    FrmExchange *window = nullptr;
    for (FrmExchange *open : owner->findChildren<FrmExchange *>(QString(), Qt::FindDirectChildrenOnly))
        if (!open->m_closed)
            window = open;
    if (!window) {
        window = new FrmExchange(engine, owner);
        CentreOnScreen(window);
    }
    window->show();
    window->raise();
    window->activateWindow();
    // activate runs here as well as on WindowActivate, because a window that is already active
    // does not receive that event again.
    window->activate();
    return window;
}

void FrmExchange::connectControls()
{
    connect(m_c.tabExchange, &QTabWidget::currentChanged, this, &FrmExchange::tabChanged);
    connect(m_c.cmdFind, &QPushButton::clicked, this, &FrmExchange::cmdFind_Click);
    connect(m_c.lstExchange, &QListWidget::currentRowChanged, this, &FrmExchange::showDetails);
    // A double click on a row does the same as cmdApply.
    connect(m_c.lstExchange, &QListWidget::itemDoubleClicked, this, &FrmExchange::cmdApply_Click);
    connect(m_c.cmdApply, &QPushButton::clicked, this, &FrmExchange::cmdApply_Click);
    connect(m_c.cmdOpen, &QPushButton::clicked, this, &FrmExchange::cmdOpen_Click);
    connect(m_c.cmdReport, &QPushButton::clicked, this, &FrmExchange::cmdReport_Click);
    connect(m_c.cmdApplyFrom, &QPushButton::clicked, this,
            [this] { m_c.txtSubmitURL->setText(m_engine.view().text(Control::txtURL)); });
    connect(m_c.txtSubmitURLDesc, &QPlainTextEdit::textChanged, this, &FrmExchange::limitDescription);
    connect(m_c.cmdSubmit, &QPushButton::clicked, this, &FrmExchange::cmdSubmit_Click);
    connect(m_c.cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // The event filter makes a click on the enabled lblURL open the address, and makes
    // txtSubmitURL select its text when it gets focus.
    m_c.lblURL->installEventFilter(this);
    m_c.txtSubmitURL->installEventFilter(this);
}

void FrmExchange::activate()
{
    // When the texts cannot be applied, the look is not set and ExchangeOpen keeps its value.
    if (!ApplyLanguageTexts(QStringLiteral("frmExchange"), false))
        return;
    ApplyViewStyle();
    // Set after the texts, so the first applyTexts of a new window still sees false and fills the
    // category list.
    m_engine.flags.ExchangeOpen = true;
}

void FrmExchange::applyTexts(bool reload)
{
    for (const Caption &c : Captions)
        if (QObject *o = findChild<QObject *>(QLatin1String(c.name)))
            o->setProperty("text", RequireLangText(c.text));
    setWindowTitle(RequireLangText(Text::Caption));
    m_c.tabExchange->setTabText(0, RequireLangText(Text::FindTab));
    m_c.tabExchange->setTabText(1, RequireLangText(Text::SubmitTab));
    m_c.fraURLDetails->setTitle(RequireLangText(Text::Details));
    // lblURL stays disabled until showSites shows a site. From then on its tip is the address set
    // by showDetails, and this line leaves that tip alone.
    if (!m_c.lblURL->isEnabled())
        m_c.lblURL->setToolTip(RequireLangText(Text::LinkTip));
    // A new language renames the categories, whose names give their numbers: refilled, the choice kept.
    if (!m_engine.flags.ExchangeOpen || reload)
        fillCategories();
}

void FrmExchange::fillCategories()
{
    // Keeps the chosen row only while the window is open; a new window starts at row 0. For
    // example, when row 3 is chosen and the language changes with reload, the list is refilled
    // with the new names and row 3 stays chosen.
    const int chosen = m_engine.flags.ExchangeOpen ? m_c.cboExchange->currentIndex() : 0;
    m_c.cboExchange->clear();
    m_c.cboExchange->addItems(CategoryNames());
    // An empty combo reports -1, which is clamped to row 0.
    m_c.cboExchange->setCurrentIndex(std::max(chosen, 0));
}

void FrmExchange::tabChanged(int index)
{
    // Only the page of the current tab is enabled; CreateExchangeControls disables page 1 to match
    // tab 0 at the start.
    m_c.fraExchange[0]->setEnabled(index == 0);
    m_c.fraExchange[1]->setEnabled(index == 1);
}

void FrmExchange::limitDescription()
{
    QPlainTextEdit *box = m_c.txtSubmitURLDesc;
    const QString text = box->toPlainText();
    // A pasted text of 100 characters keeps its first 80. setPlainText raises textChanged again,
    // but the second call finds 80 characters and returns, so there is no loop.
    if (text.size() <= SubmitDescriptionMax)
        return;
    box->setPlainText(text.left(SubmitDescriptionMax));
    // setPlainText leaves the cursor at the start, so it is moved back to the end for further
    // typing.
    box->moveCursor(QTextCursor::End);
}

bool FrmExchange::runRequest(const std::function<void()> &request)
{
    m_busy = true;
    // Disabling the window disables every child, so no second request can start while this one
    // runs.
    setEnabled(false);
    request();
    m_busy = false;
    setEnabled(true);
    // A close that arrived during the request only set m_closeRequested. It is carried out here:
    // close() now finds m_busy false and accepts, and the window is deleted.
    if (!m_closeRequested)
        return true;
    close();
    return false;
}

void FrmExchange::cmdFind_Click()
{
    m_c.lblURL->clear();
    m_c.lblURL->setEnabled(false);
    m_c.lblURLDescription->clear();
    for (QPushButton *b : {m_c.cmdOpen, m_c.cmdApply, m_c.cmdReport})
        b->setEnabled(false);
    showNote(Text::Waiting);
    // A category text that is not in the current language gives an empty number. No fetch is made,
    // the body stays empty, DrawSites returns nothing and the NoneFound note is shown.
    const QString number = GetCategoryNumber(m_c.cboExchange->currentText());
    QString body;
    if (!runRequest([&] { body = number.isEmpty() ? QString() : FetchExchangeText(m_inet, SitesListAddress(number)); }))
        return;
    // A failed, timed-out or cancelled fetch also gives an empty body and therefore the NoneFound
    // note.
    const QList<ExchangeSite> sites = DrawSites(body, randomBelow);
    if (sites.isEmpty()) {
        showNote(Text::NoneFound);
        return;
    }
    showSites(sites);
}

void FrmExchange::showNote(int text)
{
    // With m_sites empty, the note row never counts as a site, because showDetails and
    // selectedSite check rows against m_sites.
    m_sites.clear();
    m_c.lstExchange->clear();
    m_c.lstExchange->addItem(LangText(text));
}

void FrmExchange::showSites(const QList<ExchangeSite> &sites)
{
    m_c.lstExchange->clear();
    // Row i of lstExchange always belongs to m_sites[i]; the list is cleared first, so its row
    // change to -1 is ignored by showDetails.
    m_sites = sites;
    for (const ExchangeSite &site : sites) {
        auto *row = new QListWidgetItem(site.address, m_c.lstExchange);
        row->setToolTip(plainToolTip(site.address));
    }
    m_c.lstExchange->setEnabled(true);
    // Enabling lblURL makes it clickable in eventFilter and gives it its blue link colour.
    for (QWidget *w : std::initializer_list<QWidget *>{m_c.cmdOpen, m_c.lblURL, m_c.cmdApply, m_c.cmdReport})
        w->setEnabled(true);
    m_c.lstExchange->setCurrentRow(0);
    // Called directly as well, so the details appear even if setCurrentRow emits no change.
    showDetails(0);
    m_c.lstExchange->setFocus();
}

void FrmExchange::showDetails(int row)
{
    // Row -1 (a cleared list) and the row of a note leave the details as they are.
    if (row < 0 || row >= m_sites.size())
        return;
    m_c.lblURL->setText(m_sites.at(row).address);
    m_c.lblURL->setToolTip(plainToolTip(m_sites.at(row).address));
    m_c.lblURLDescription->setText(m_sites.at(row).description);
}

const ExchangeSite *FrmExchange::selectedSite() const
{
    const int row = m_c.lstExchange->currentRow();
    // The pointer points into m_sites and is valid only until m_sites changes again.
    return row >= 0 && row < m_sites.size() ? &m_sites.at(row) : nullptr;
}

void FrmExchange::cmdApply_Click()
{
    // Does nothing while the engine is scanning or downloading.
    if (m_engine.scan.IsScanning || m_engine.flags.IsDownloading)
        return;
    const ExchangeSite *site = selectedSite();
    // Only an http or https address reaches the main window's address box, whatever the server
    // listed.
    if (site && IsWebAddress(site->address))
        m_engine.view().setText(Control::txtURL, site->address);
}

void FrmExchange::cmdOpen_Click()
{
    // lblURL holds the selected site's address, as set by showDetails.
    const QString address = m_c.lblURL->text();
    if (IsWebAddress(address))
        OpenDocument(RequestUrl(address).toString(QUrl::FullyEncoded));
}

void FrmExchange::cmdReport_Click()
{
    const ExchangeSite *site = selectedSite();
    if (!site)
        return;
    const QString address = site->address;
    // VAR in the question is replaced by the address. Any answer but Yes ends the report.
    const QString question = WithNewlines(LangText(Text::ReportQuestion)).replace(QLatin1String("VAR"), address);
    if (ShowMessage(question, MsgIcon::Information, MsgButtons::YesNoCancel) != MsgAnswer::Yes)
        return;
    const QString number = GetCategoryNumber(m_c.cboExchange->currentText());
    // The result of the request is not looked at: the thanks follow any ending except a close.
    if (!runRequest(
            [&] { SendExchangeRequest(m_inet, ReportNoticeAddress(number, address, QDateTime::currentDateTime())); }))
        return;
    ShowMessage(WithNewlines(LangText(Text::ReportThanks)), MsgIcon::Information);
}

void FrmExchange::cmdSubmit_Click()
{
    const QString category = m_c.cboExchange->currentText();
    const QString typed = m_c.txtSubmitURL->text();
    // The category first, so that an address holding "VAR2" is shown as typed.
    const QString question = WithNewlines(LangText(Text::SubmitQuestion))
                                 .replace(QLatin1String("VAR2"), category)
                                 .replace(QLatin1String("VAR1"), typed);
    if (ShowMessage(question, MsgIcon::Question, MsgButtons::YesNoCancel) != MsgAnswer::Yes)
        return;
    // Checked only after the question has been answered Yes. An empty box, or one still holding
    // only SubmitURLStart, ends the submission without a message.
    if (typed.isEmpty() || typed == QLatin1String(SubmitURLStart))
        return;
    const QString address = QString(typed).remove(QLatin1String("\r\n"));
    // The description is filtered by TrimAlphaNumeric before it is sent.
    const QString description = Exchange::TrimAlphaNumeric(m_c.txtSubmitURLDesc->toPlainText());
    const QString number = GetCategoryNumber(category);
    // The address box shows the sending text while the request runs; afterwards it gets back the
    // typed text on failure, or SubmitURLStart on success.
    m_c.txtSubmitURL->setText(LangText(Text::Sending));
    bool arrived = false;
    const bool stays = runRequest([&] {
        // The m_closeRequested test skips the notice after a close, so the close does not wait
        // through a second request of up to ResponseWaitMs.
        arrived = SendExchangeRequest(m_inet, SubmissionAddress(number, address, description));
        // No notice tells the operator of an entry that is not there.
        if (arrived && !m_closeRequested)
            SendExchangeRequest(m_inet,
                                SubmissionNoticeAddress(number, address, description, QDateTime::currentDateTime()));
    });
    if (!stays)
        return;
    // The user's texts stay for another try.
    if (!arrived) {
        m_c.txtSubmitURL->setText(typed);
        ShowMessage(WithNewlines(LangText(Text::NotSubmitted)), MsgIcon::Exclamation);
        m_c.txtSubmitURL->setFocus();
        return;
    }
    m_c.txtSubmitURL->setText(QLatin1String(SubmitURLStart));
    // Puts the cursor after the start text without selecting, so typing continues the address.
    m_c.txtSubmitURL->end(false);
    m_c.txtSubmitURLDesc->clear();
    m_c.txtSubmitURL->setFocus();
}

bool FrmExchange::event(QEvent *event)
{
    // Every activation of the window runs activate again.
    if (event->type() == QEvent::WindowActivate)
        activate();
    return QWidget::event(event);
}

void FrmExchange::closeEvent(QCloseEvent *event)
{
    // The running request ends at once; the window goes when its handler has returned.
    if (m_busy) {
        m_closeRequested = true;
        m_inet.Cancel();
        event->ignore();
        return;
    }
    // Marks the window so that ShowExchange makes a new one while this one waits for deletion.
    m_closed = true;
    // With ExchangeOpen false, the next window's first applyTexts fills the category list from row
    // 0.
    m_engine.flags.ExchangeOpen = false;
    event->accept();
}

// cmdClose is the window's cancel button.
void FrmExchange::keyPressEvent(QKeyEvent *event)
{
    // While a request runs, the disabled window makes cmdClose disabled too, so Escape then does
    // nothing.
    if (event->key() == Qt::Key_Escape && m_c.cmdClose->isEnabled())
        m_c.cmdClose->click();
    else
        QWidget::keyPressEvent(event);
}

bool FrmExchange::eventFilter(QObject *watched, QEvent *event)
{
    // The event goes on to the label afterwards; the filter never consumes it.
    if (watched == m_c.lblURL && event->type() == QEvent::MouseButtonRelease && m_c.lblURL->isEnabled())
        cmdOpen_Click();
    // Deferred, so that the click that brought the focus does not undo the selection.
    if (watched == m_c.txtSubmitURL && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, m_c.txtSubmitURL, &QLineEdit::selectAll);
    // Returns the base result, so both watched controls still handle every event themselves.
    return QWidget::eventFilter(watched, event);
}
