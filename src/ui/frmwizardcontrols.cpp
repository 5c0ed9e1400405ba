/*
 * Builds every wizard control at fixed pixel positions on a 500x340 dialog and returns them in a
 * WizardControls. createFrame adds the blue step column with its three step labels, the white
 * heading band and the line above the buttons. createPanels stacks the three step panels on one
 * rectangle over a white area, so which panel shows is decided by raising it. createButtons places
 * Previous, Next and Cancel in a row at the bottom right.
 */
#include "ui/frmwizardcontrols.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "widgets/accessiblenames.h"
#include "widgets/linklabel.h"
#include "widgets/namedwidget.h"
#include "widgets/objecttext.h"

namespace {
constexpr int FormWidth = 500;
constexpr int FormHeight = 340;
// The step column and the white band with the heading; the panels fill the rest above the buttons.
constexpr QRect StepColumn(0, 0, 150, 290);
constexpr QRect HeadingBand(150, 0, 350, 50);
// The panel area is the width beside the step column, from under the heading down to y 290, where
// the button line is drawn.
constexpr QRect PanelArea(150, 50, 350, 240);
// With a 16 margin and a 318 width, text leaves 16 pixels free on the right of the 350-wide panel.
constexpr int TextLeft = 16;
constexpr int TextWidth = 318;
constexpr QSize ButtonSize(96, 26);
// The buttons start 12 pixels below the line at 290 and end at 328 of the 340 height.
constexpr int ButtonTop = 302;

const QColor StepColumnColor(0x00, 0x00, 0x80);

void paint(QWidget *w, const QColor &background, const QColor &text = {})
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, background);
    // The default, invalid colour leaves the text colour as it was.
    if (text.isValid())
        p.setColor(QPalette::WindowText, text);
    w->setPalette(p);
    // Without autoFillBackground the palette's Window colour would not be painted.
    w->setAutoFillBackground(true);
}

void setFont(QWidget *w, int pixelSize, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    w->setFont(font);
}

QLabel *textLabel(QWidget *parent, const QString &name, int top, int height, bool bold = false)
{
    auto *label = MakeNamed<QLabel>(parent, name);
    label->setGeometry(TextLeft, top, TextWidth, height);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (bold)
        setFont(label, 12, true);
    return label;
}

QLineEdit *textBox(QWidget *parent, const char *name, int top)
{
    auto *box = MakeNamed<QLineEdit>(parent, QLatin1String(name));
    box->setGeometry(TextLeft, top, TextWidth, 22);
    return box;
}

void createFrame(WizardControls &c, QDialog *wizard)
{
    auto *column = MakeNamed<QWidget>(wizard, QStringLiteral("picSteps"));
    column->setGeometry(StepColumn);
    paint(column, StepColumnColor, Qt::white);
    for (int i = 0; i < 3; ++i) {
        c.lblSteps[i] = MakeNamed<QLabel>(column, IndexedName("lblSteps", i));
        // Step i sits at y 64 + 40*i: 64, 104 and 144.
        c.lblSteps[i]->setGeometry(12, 64 + 40 * i, 130, 34);
        c.lblSteps[i]->setWordWrap(true);
        c.lblSteps[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setFont(c.lblSteps[i], 11);
    }
    auto *band = MakeNamed<QWidget>(wizard, QStringLiteral("picHeading"));
    band->setGeometry(HeadingBand);
    paint(band, Qt::white);
    c.lblMain[0] = MakeNamed<QLabel>(band, IndexedName("lblMain", 0));
    // The heading label fills the whole height of the band.
    c.lblMain[0]->setGeometry(TextLeft, 0, TextWidth, HeadingBand.height());
    setFont(c.lblMain[0], 16, true);
    auto *line = MakeNamed<QFrame>(wizard, QStringLiteral("linButtons"));
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    // The line lies at y 290, along the bottom edge of the step column and the panel area.
    line->setGeometry(0, StepColumn.height(), FormWidth, 2);
}

void createPanels(WizardControls &c, QDialog *wizard)
{
    // The area behind the panels is white, as the panels are.
    auto *behind = MakeNamed<QWidget>(wizard, QStringLiteral("picPanels"));
    behind->setGeometry(PanelArea);
    paint(behind, Qt::white);
    for (int i = 0; i < 3; ++i) {
        c.fraMain[i] = MakeNamed<QFrame>(behind, IndexedName("fraMain", i));
        // All three panels share this same rectangle.
        c.fraMain[i]->setGeometry(0, 0, PanelArea.width(), PanelArea.height());
        paint(c.fraMain[i], Qt::white);
    }
    QFrame *first = c.fraMain[0];
    c.lblMain[1] = textLabel(first, IndexedName("lblMain", 1), 16, 34);
    c.txtURL = textBox(first, "txtURL", 54);
    c.lblMain[4] = textLabel(first, IndexedName("lblMain", 4), 92, 34);
    c.txtDir = textBox(first, "txtDir", 130);
    NameAfterLabel(c.txtURL, c.lblMain[1]);
    NameAfterLabel(c.txtDir, c.lblMain[4]);
    c.lblDir = MakeNamed<LinkLabel>(first, QStringLiteral("lblDir"));
    c.lblDir->setGeometry(TextLeft, 160, TextWidth, 18);
    c.lblDir->setAlignment(Qt::AlignCenter);
    QFont linkFont = c.lblDir->font();
    linkFont.setBold(true);
    c.lblDir->setFont(linkFont);

    QFrame *second = c.fraMain[1];
    c.lblMain[2] = textLabel(second, IndexedName("lblMain", 2), 16, 96);
    c.lblSearching[0] = textLabel(second, IndexedName("lblSearching", 0), 124, 18, true);
    c.lblSearching[1] = textLabel(second, IndexedName("lblSearching", 1), 148, 18);
    c.lblSearching[2] = textLabel(second, IndexedName("lblSearching", 2), 180, 36, true);
    // Hidden until a search ends; lblSearching[0] shows while the search runs.
    c.lblSearching[2]->hide();

    QFrame *third = c.fraMain[2];
    c.lblMain[3] = textLabel(third, IndexedName("lblMain", 3), 16, 96);
    c.lblProgBarPos = MakeNamed<QLabel>(third, QStringLiteral("lblProgBarPos"));
    c.lblProgBarPos->setGeometry(TextLeft, 124, TextWidth, 18);
    paint(c.lblProgBarPos, QColor(0xE0, 0xE0, 0xE0), StepColumnColor);
    // Only a marker for where the progress bar is made; it is never shown itself.
    c.lblProgBarPos->hide();
    c.cmdDownload = MakeNamed<QPushButton>(third, QStringLiteral("cmdDownload"));
    c.cmdDownload->setGeometry(QRect(QPoint(TextLeft, 156), ButtonSize));
}

void createButtons(WizardControls &c, QDialog *wizard)
{
    const std::pair<QPushButton **, const char *> buttons[] = {
        {&c.cmdPrevious, "cmdPrevious"}, {&c.cmdNext, "cmdNext"}, {&c.cmdCancel, "cmdCancel"}};
    // Three 96-wide buttons with 8-pixel gaps: left = 500 - 3*104 = 188, then 292 and 396. The
    // last ends at 492.
    int left = FormWidth - 3 * (ButtonSize.width() + 8);
    for (const auto &[button, name] : buttons) {
        *button = MakeNamed<QPushButton>(wizard, QLatin1String(name));
        (*button)->setGeometry(QRect(QPoint(left, ButtonTop), ButtonSize));
        left += ButtonSize.width() + 8;
    }
    // Previous starts greyed because the wizard opens on step 0. Next is the default button, so
    // Enter moves on.
    c.cmdPrevious->setEnabled(false);
    c.cmdNext->setDefault(true);
}
} // namespace

WizardControls CreateWizardControls(QDialog *wizard)
{
    QFont font = wizard->font();
    // A 12-pixel font for the dialog, inherited by every control that sets no font of its own.
    font.setPixelSize(12);
    wizard->setFont(font);
    wizard->setFixedSize(FormWidth, FormHeight);
    // Value-initialised, then filled in by the three builders in order.
    WizardControls c{};
    createFrame(c, wizard);
    createPanels(c, wizard);
    createButtons(c, wizard);
    return c;
}
