/*
 * Asks the user for one file extension in a dialog: a line edit stands on a white framed area
 * between two word-wrapped labels, with OK and Cancel below. Every edit runs textChanged, which
 * trims the input through TrimAlphaNumeric, shows the kept result in the lower label and enables
 * OK only while something is left. extension() hands the same trimmed text to the caller after
 * acceptance. prepare must return true before the dialog is shown; each later window activation
 * calls ApplyLanguageTexts again and, when it succeeds, ApplyViewStyle.
 */
#include "ui/addformatdialog.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/langtext.h"
#include "core/textrules.h"
#include "widgets/languagetexts.h"
#include "widgets/namedwidget.h"
#include "widgets/objecttext.h"
#include "widgets/viewstyle.h"

namespace {
constexpr int CaptionText = 210;
constexpr int InstructionText = 211;
constexpr int ResultText = 212;
constexpr int OkText = 213;
constexpr int CancelText = 214;

// The texts stand on a white framed area.
QFrame *whiteArea(QWidget *parent)
{
    auto *area = new QFrame(parent);
    area->setFrameStyle(QFrame::Box | QFrame::Plain);
    area->setAutoFillBackground(true);
    QPalette p = area->palette();
    p.setColor(QPalette::Window, Qt::white);
    area->setPalette(p);
    // The fixed width gives the word-wrapped labels their line length; with SetFixedSize on the
    // dialog, the height then follows the wrapped text.
    area->setFixedWidth(380);
    return area;
}
} // namespace

QString TrimAlphaNumeric(const QString &text)
{
    // The three listed characters are kept beside the word characters, so "*.png" becomes "*png"
    // and "t.i-f" becomes "ti-f".
    return KeepWordCharacters(text, u"-_*");
}

AddFormatDialog::AddFormatDialog(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmAddFormat"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    QFrame *area = whiteArea(this);
    auto *texts = new QVBoxLayout(area);
    // lblText(0) goes above the edit and gets the instruction; lblText(1) goes below it and shows
    // the live result.
    for (int i = 0; i < 2; ++i) {
        m_lblText[i] = MakeNamed<QLabel>(area, IndexedName("lblText", i));
        m_lblText[i]->setWordWrap(true);
    }
    m_txtNewFormat = MakeNamed<QLineEdit>(area, QStringLiteral("txtNewFormat"));
    // The filter lets eventFilter see the edit's FocusIn events.
    m_txtNewFormat->installEventFilter(this);
    texts->addWidget(m_lblText[0]);
    texts->addWidget(m_txtNewFormat);
    texts->addWidget(m_lblText[1]);
    layout->addWidget(area);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cmdOK = MakeNamed<QPushButton>(this, QStringLiteral("cmdOK"));
    m_cmdCancel = MakeNamed<QPushButton>(this, QStringLiteral("cmdCancel"));
    m_cmdOK->setDefault(true);
    // OK starts disabled; the textChanged call at the end of applyTexts then sets it from the
    // actual text.
    m_cmdOK->setEnabled(false);
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    layout->addLayout(buttons);
    // The dialog cannot be resized and takes the layout's size hint, so it grows or shrinks with
    // the wrapped labels.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(m_txtNewFormat, &QLineEdit::textChanged, this, &AddFormatDialog::textChanged);
    connect(m_cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    RegisterLanguageTexts(QStringLiteral("frmAddFormat"), this, [this](bool) { applyTexts(); });
}

bool AddFormatDialog::prepare()
{
    // On failure the caller must not show the dialog.
    if (!ApplyLanguageTexts(QStringLiteral("frmAddFormat"), false))
        return false;
    ApplyViewStyle();
    return true;
}

QString AddFormatDialog::extension() const
{
    return TrimAlphaNumeric(m_txtNewFormat->text());
}

// Raises LanguageError for a text the file lacks.
void AddFormatDialog::applyTexts()
{
    setWindowTitle(RequireLangText(CaptionText));
    m_lblText[0]->setText(RequireLangText(InstructionText));
    m_cmdOK->setText(RequireLangText(OkText));
    m_cmdCancel->setText(RequireLangText(CancelText));
    // Rerun so the result label uses the new language's template even before anything is typed.
    textChanged();
}

// An input that keeps no allowed character (only dots, say) cannot be taken: it would add an
// empty extension.
void AddFormatDialog::textChanged()
{
    const QString kept = extension();
    // The "VAR" placeholder receives the trimmed text, so typing "*.png" shows "*png" in the
    // template.
    m_lblText[1]->setText(LangText(ResultText).replace(QLatin1String("VAR"), kept));
    m_cmdOK->setEnabled(!kept.isEmpty());
}

bool AddFormatDialog::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && ApplyLanguageTexts(QStringLiteral("frmAddFormat"), false))
        ApplyViewStyle();
    // The event is always passed on, so activation handling adds to QDialog's behaviour rather
    // than replacing it.
    return QDialog::event(event);
}

// Getting the focus selects the whole text, also when the focus came by a click.
bool AddFormatDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_txtNewFormat && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, m_txtNewFormat, &QLineEdit::selectAll);
    // The event is never swallowed.
    return QDialog::eventFilter(watched, event);
}
