/*
 * Builds the modal about box and fills it with language texts. The constructor lays out the icon
 * beside a fixed-width column of word-wrapped labels and the OK button. It then registers
 * applyTexts for frmInfo and applies the texts once. applyTexts finds the labels by their object
 * names, so all of them must exist before that first call. ShowAboutBox sizes and centres the box,
 * then runs it modally.
 */
#include "ui/aboutbox.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "core/appdir.h"
#include "core/constants.h"
#include "core/langtext.h"
#include "widgets/languagetexts.h"
#include "widgets/viewstyle.h"

namespace {
// The labels of the box, top to bottom, with their language texts.
struct Text {
    const char *name;
    int number;
};
// The constructor creates the labels in this order, and applyTexts finds each one again by this
// name to set its text.
constexpr Text Texts[] = {{"lblDescription", 80}, {"lblCredits", 81},  {"lblThanks", 144}, {"lblFeedback", 86},
                          {"lblWeb", 82},         {"lblWarranty", 84}, {"lblBuilt", 85}};

// The width of the text column; the texts wrap within it and the box grows to hold them.
constexpr int TextWidth = 340;

QLabel *textLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setFixedWidth(TextWidth);
    return label;
}

QLabel *productIcon(QWidget *parent)
{
    auto *icon = new QLabel(parent);
    icon->setObjectName(QStringLiteral("imgIcon"));
    icon->setPixmap(QPixmap(ApplicationDirectory() + QLatin1String("/icons/vantrel-64.png")));
    icon->setAlignment(Qt::AlignTop);
    return icon;
}
} // namespace

AboutBox::AboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInfo"));
    setModal(true);
    auto *texts = new QVBoxLayout;
    m_version = textLabel(this, "lblVersion");
    QFont big = m_version->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    m_version->setFont(big);
    texts->addWidget(m_version);
    for (const Text &t : Texts)
        texts->addWidget(textLabel(this, t.name));
    m_link = textLabel(this, "lblURL");
    m_link->setTextFormat(Qt::RichText);
    m_link->setOpenExternalLinks(true);
    m_link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // The address stands under "Vantrel im Internet:".
    texts->insertWidget(texts->indexOf(findChild<QLabel *>(QStringLiteral("lblWeb"))) + 1, m_link);

    auto *columns = new QHBoxLayout;
    columns->addWidget(productIcon(this));
    columns->addSpacing(12);
    columns->addLayout(texts);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);
    // With this constraint the dialog takes the layout's size and cannot be resized, so the
    // wrapped labels decide its height.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    RegisterLanguageTexts(QStringLiteral("frmInfo"), this, [this](bool) { applyTexts(); });
    ApplyLanguageTexts(QStringLiteral("frmInfo"), false);
}

QString AboutBox::VersionText(int major, int minor, int revision)
{
    QString text = QLatin1String(Product::Name) + u' ' + QString::number(major) + u'.' + QString::number(minor);
    // 3, 2, 0 gives the name followed by "3.2"; 3, 2, 1 gives "3.2.1".
    if (revision != 0)
        text += u'.' + QString::number(revision);
    return text;
}

bool AboutBox::event(QEvent *event)
{
    // The texts are applied again each time the box becomes active, and the view style as well
    // when that call returns true.
    if (event->type() == QEvent::WindowActivate && ApplyLanguageTexts(QStringLiteral("frmInfo"), false))
        ApplyViewStyle();
    return QDialog::event(event);
}

void AboutBox::applyTexts()
{
    setWindowTitle(RequireLangText(87) + QLatin1String(Product::Name));
    m_version->setText(VersionText(Product::VersionMajor, Product::VersionMinor, Product::VersionRevision));
    for (const Text &t : Texts)
        findChild<QLabel *>(QLatin1String(t.name))->setText(RequireLangText(t.number));
    // The address is HTML-escaped because it goes into both the href and the visible text; both %1
    // receive the same value.
    const QString address = RequireLangText(83).toHtmlEscaped();
    m_link->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(address));
    // The box has no text of its own for its button; the settings dialog's "OK" serves.
    findChild<QPushButton *>(QStringLiteral("cmdOK"))->setText(RequireLangText(43));
}

void ShowAboutBox(QWidget *owner)
{
    AboutBox box(owner);
    // adjustSize settles the layout, so the frame geometry used for centring already has its final
    // size. A null owner falls back to the primary screen.
    box.adjustSize();
    const QScreen *screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    QRect frame = box.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    box.move(frame.topLeft());
    box.exec();
}
