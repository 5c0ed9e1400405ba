/*
 * Builds the wildcard dialog: an address box, two range boxes that take only digits, a zero-fill
 * check box, a read-only list and two buttons. Each change goes through its handler, which stores
 * the setting and restarts a 300 ms single-shot timer; the timer's timeout runs Generate. Generate
 * builds m_list from the address, the range texts last accepted and the zero filling, and leaves
 * it empty if WildcardListLength exceeds MaxWildcardListLength. When the dialog is shown,
 * loadSettings runs the stored values through the same handlers and builds the list once. The
 * take-over button writes m_list into the main window's txtURL and accepts.
 */
#include "tools/frmwildcards.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>

#include "core/langtext.h"
#include "core/settingkeys.h"
#include "engine/engine.h"
#include "tools/toolform.h"
#include "tools/wildcards.h"
#include "widgets/languagetexts.h"
#include "widgets/modalwindow.h"
#include "widgets/namedwidget.h"
#include "widgets/objecttext.h"
#include "widgets/viewstyle.h"

namespace {
constexpr int CaptionText = 236;
constexpr int FormatText = 233;
constexpr int ExplanationTexts[] = {231, 232, 234};
constexpr int TakeText = 45;
constexpr int CancelText = 44;
constexpr int TooLongText = 265;

// The list is rebuilt once the typing has paused this long, not on every key.
constexpr int GeneratePauseMs = 300;

// The address box is as long as the browser's; the range boxes hold 5 and 4 digits.
constexpr int FromMaxLength = 5;
constexpr int ToMaxLength = 4;

// The right edges end at 450, which leaves a 10-unit margin in the 460-wide form.
constexpr FormPlace Places[] = {
    {"lblWild(0)", 10, 8, 440, 52},      {"txtWildcard(0)", 10, 62, 440, 22},   {"lblWild(2)", 10, 96, 440, 18},
    {"txtWildcard(2)", 10, 116, 70, 22}, {"txtWildcard(3)", 90, 116, 70, 22},   {"chkFormat", 176, 116, 274, 22},
    {"lblWild(1)", 10, 148, 440, 36},    {"txtWildcard(1)", 10, 188, 440, 112}, {"cmdClose(0)", 240, 312, 100, 26},
    {"cmdClose(1)", 350, 312, 100, 26},
};
constexpr int FormWidth = 460;
constexpr int FormHeight = 348;

// Box 0 stores under WildcardFrom, and every other box under WildcardTo.
const SettingKey &rangeKey(int box)
{
    return box == 0 ? Key::WildcardFrom : Key::WildcardTo;
}

// Keys that type a character other than a digit are swallowed; Backspace, the keys that move the
// cursor or the focus and those that close the window pass.
bool swallowsKey(const QKeyEvent &key)
{
    const QString text = key.text();
    // Keys that type no character, such as arrows, Home and function keys, always pass.
    if (text.isEmpty())
        return false;
    switch (key.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return false;
    default:
        // A single digit such as "5" passes, while "a" or any text longer than one character is
        // swallowed.
        return !(text.size() == 1 && text.at(0) >= u'0' && text.at(0) <= u'9');
    }
}
} // namespace

FrmWildcards::FrmWildcards(Engine &engine, QWidget *parent) : QDialog(parent), m_engine(engine), m_tmrGenerate(this)
{
    setObjectName(QStringLiteral("frmWildcards"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    createControls();
    PlaceControls(this, Places);
    SetUpToolWindow(this, FormWidth, FormHeight);
    RegisterLanguageTexts(objectName(), this, [this](bool) { applyTexts(); });

    m_tmrGenerate.setObjectName(QStringLiteral("tmrGenerate"));
    // Each start() restarts a running single-shot timer, so only the last change in a run of
    // changes leads to a rebuild.
    m_tmrGenerate.setSingleShot(true);
    m_tmrGenerate.setInterval(GeneratePauseMs);
    connect(&m_tmrGenerate, &QTimer::timeout, this, &FrmWildcards::Generate);
    connect(m_txtAddress, &QLineEdit::textChanged, this, &FrmWildcards::generateLater);
    for (int box = 0; box < 2; ++box)
        connect(rangeBox(box), &QLineEdit::textChanged, this, [this, box] { rangeChanged(box); });
    connect(m_chkFormat, &QCheckBox::toggled, this, &FrmWildcards::formatClicked);
    connect(m_cmdClose[0], &QPushButton::clicked, this, &FrmWildcards::takeList);
    // Cancel takes nothing over, but settings the handlers already saved stay saved.
    connect(m_cmdClose[1], &QPushButton::clicked, this, &QDialog::reject);
}

void FrmWildcards::ShowWildcards(Engine &engine, QWidget *owner)
{
    FrmWildcards window(engine, owner);
    ShowModal(window);
}

void FrmWildcards::createControls()
{
    for (int i = 0; i < 3; ++i) {
        m_lblWild[i] = MakeNamed<QLabel>(this, IndexedName("lblWild", i));
        m_lblWild[i]->setWordWrap(true);
        m_lblWild[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    m_txtAddress = MakeNamed<QLineEdit>(this, IndexedName("txtWildcard", 0));
    m_txtAddress->setText(QStringLiteral("http://"));
    m_txtList = MakeNamed<QPlainTextEdit>(this, IndexedName("txtWildcard", 1));
    m_txtList->setReadOnly(true);
    m_txtList->setWordWrapMode(QTextOption::WrapAnywhere);
    m_txtFrom = MakeNamed<QLineEdit>(this, IndexedName("txtWildcard", 2));
    m_txtFrom->setMaxLength(FromMaxLength);
    m_txtFrom->setText(QStringLiteral("0"));
    m_txtTo = MakeNamed<QLineEdit>(this, IndexedName("txtWildcard", 3));
    m_txtTo->setMaxLength(ToMaxLength);
    // The starting texts count as accepted: "0" for From and an empty text for To. A refused first
    // edit puts these back.
    m_accepted = {m_txtFrom->text(), m_txtTo->text()};
    m_chkFormat = MakeNamed<QCheckBox>(this, QStringLiteral("chkFormat"));
    for (int i = 0; i < 2; ++i) {
        m_cmdClose[i] = MakeNamed<QPushButton>(this, IndexedName("cmdClose", i));
        // With auto-default off, Return in a text box presses neither button.
        m_cmdClose[i]->setAutoDefault(false);
    }
    QWidget *order[] = {m_txtAddress, m_txtFrom, m_txtTo, m_chkFormat, m_txtList, m_cmdClose[0], m_cmdClose[1]};
    // The filter selects the text whenever one of these boxes gains focus; in the range boxes it
    // also drops keys that are not digits.
    for (QWidget *box : {order[0], order[1], order[2]})
        box->installEventFilter(this);
    // Tab follows the controls as they stand, the list after the range.
    m_txtList->setTabChangesFocus(true);
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void FrmWildcards::applyTexts()
{
    setWindowTitle(RequireLangText(CaptionText));
    m_chkFormat->setText(RequireLangText(FormatText));
    for (int i = 0; i < 3; ++i)
        m_lblWild[i]->setText(WithNewlines(RequireLangText(ExplanationTexts[i])));
    m_cmdClose[0]->setText(RequireLangText(TakeText));
    m_cmdClose[1]->setText(RequireLangText(CancelText));
}

void FrmWildcards::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows, such as a restore from minimised, do not load the settings again.
    if (event->spontaneous())
        return;
    if (!ApplyLanguageTexts(objectName(), false))
        return;
    ApplyViewStyle();
    loadSettings();
}

void FrmWildcards::loadSettings()
{
    // Each stored value goes through its control's handler once, which stores it back; the window
    // opens with its list.
    {
        // The signal is blocked so formatClicked runs only once, through the explicit call below.
        // A stored 1 means ticked.
        const QSignalBlocker quiet(m_chkFormat);
        m_chkFormat->setChecked(Key::WildcardFormat.intValue() == 1);
    }
    formatClicked();
    for (int box = 0; box < 2; ++box) {
        // The explicit rangeChanged validates the stored text. A value it refuses beeps and falls
        // back to the last accepted text, which is then stored.
        QSignalBlocker quiet(rangeBox(box));
        rangeBox(box)->setText(rangeKey(box).value());
        rangeChanged(box);
    }
    // This builds at once instead of after the pause, and Generate stops the timer the handlers
    // just started.
    Generate();
}

void FrmWildcards::formatClicked()
{
    Key::WildcardFormat.save(m_chkFormat->isChecked() ? 1 : 0);
    generateLater();
}

void FrmWildcards::rangeChanged(int box)
{
    // setText below emits textChanged again; this flag makes that nested call return at once. The
    // rollback clears the flag on every return path.
    if (m_changingRange)
        return;
    const QScopedValueRollback<bool> guard(m_changingRange, true);
    QLineEdit *edit = rangeBox(box);
    std::optional<QString> text = AcceptedRangeText(edit->text());
    if (text) {
        const QString from = box == 0 ? *text : m_accepted[0];
        const QString to = box == 1 ? *text : m_accepted[1];
        // The new text is checked together with the other box's accepted text. A From edit pairs
        // with the accepted To, and a To edit with the accepted From.
        if (WildcardRangeTooLarge(from, to))
            text.reset();
    }
    if (!text) {
        QApplication::beep();
        // If nothing was accepted yet, as for To at the start, a refused edit becomes "0".
        text = m_accepted[box].isEmpty() ? QStringLiteral("0") : m_accepted[box];
    }
    m_accepted[box] = *text;
    if (edit->text() != *text)
        edit->setText(*text);
    // Typing replaces a lone "0".
    if (*text == QLatin1String("0"))
        edit->selectAll();
    // Even a refused edit stores a value: the text that was put back.
    rangeKey(box).save(*text);
    generateLater();
}

void FrmWildcards::generateLater()
{
    m_tmrGenerate.start();
}

void FrmWildcards::Generate()
{
    // Stopping the timer keeps a pending timeout from building the same list again after a direct
    // call.
    m_tmrGenerate.stop();
    const QString address = m_txtAddress->text();
    const qint64 from = RangeNumber(m_accepted[0]).value_or(0);
    // A range text RangeNumber cannot read counts as 0.
    const qint64 to = RangeNumber(m_accepted[1]).value_or(0);
    const bool zeroFill = m_chkFormat->isChecked();
    // The length is worked out before building, so a list that is too long is never built at all.
    const bool tooLong = WildcardListLength(address, from, to, zeroFill) > MaxWildcardListLength;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_list = tooLong ? QString() : GenerateWildcards(address, from, to, zeroFill);
    // One address on each line: the box then lays out only the lines in view, where one paragraph
    // of a long list would be laid out whole.
    m_txtList->setPlainText(QString(m_list).replace(u';', QLatin1String(";\n")));
    // The placeholder shows only in an empty box, which is the case exactly when the list is too
    // long. "VAR" is replaced by the limit.
    m_txtList->setPlaceholderText(
        tooLong ? LangText(TooLongText).replace(QLatin1String("VAR"), QString::number(MaxWildcardListLength))
                : QString());
    // takeList relies on this enabled state to refuse a list that is too long.
    m_cmdClose[0]->setEnabled(!tooLong);
    QApplication::restoreOverrideCursor();
}

void FrmWildcards::takeList()
{
    // What was typed a moment ago counts, also before the pause that would rebuild the list.
    if (m_tmrGenerate.isActive())
        Generate();
    // When the list is refused, the window stays open.
    if (!m_cmdClose[0]->isEnabled())
        return;
    // m_list is taken over with its semicolons, not in the one-per-line form shown in the box.
    m_engine.view().setText(Control::txtURL, m_list);
    accept();
}

bool FrmWildcards::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (edit && event->type() == QEvent::FocusIn)
        // Deferred, so that the click that brought the focus does not undo the selection.
        QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    if (edit && edit != m_txtAddress && event->type() == QEvent::KeyPress)
        return swallowsKey(static_cast<QKeyEvent &>(*event));
    return QDialog::eventFilter(watched, event);
}
