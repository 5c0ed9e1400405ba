/*
 * Builds the exchange window's controls and returns their pointers in an ExchangeControls. Above
 * the tabs sit the category label and combo. The find page holds the list, a details group with
 * the link label and the description, and three buttons that start disabled. The submit page holds
 * the address line, the description box and its buttons. The close button sits below. Each control
 * gets its object name and German caption, and the window owns them as Qt children. PlaceControls
 * then positions each control by name from the FormPlace tables, each table measured in its own
 * parent's coordinates.
 */
#include "tools/frmexchangecontrols.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "tools/toolform.h"
#include "widgets/accessiblenames.h"
#include "widgets/objecttext.h"

namespace {
// The window size handed to SetUpToolWindow.
constexpr int WindowWidth = 470;
constexpr int WindowHeight = 408;

// Above the tabs: the category both tabs use; below them the close button.
constexpr FormPlace WindowPlaces[] = {
    {"lblExchange(0)", 12, 14, 100, 18},
    {"cboExchange", 116, 10, 342, 24},
    {"tabExchange", 8, 44, 454, 322},
    {"cmdClose", 338, 374, 124, 26},
};

// Inside the find tab. The list's height follows the look (ApplyViewStyle).
constexpr FormPlace FindPlaces[] = {
    {"cmdFind", 8, 8, 180, 26},         {"lblExchange(1)", 8, 42, 430, 18}, {"lstExchange", 8, 62, 432, 86},
    {"fraURLDetails", 8, 156, 432, 92}, {"cmdApply", 8, 258, 140, 26},      {"cmdOpen", 154, 258, 140, 26},
    {"cmdReport", 300, 258, 140, 26},
};

// Positions inside the fraURLDetails group box, measured from the box itself.
constexpr FormPlace DetailPlaces[] = {
    {"lblURL", 10, 22, 412, 18},
    {"lblURLDescription", 10, 42, 412, 44},
};

// Positions inside the submit page.
constexpr FormPlace SubmitPlaces[] = {
    {"lblExchange(2)", 8, 10, 430, 18}, {"txtSubmitURL", 8, 30, 290, 24},     {"cmdApplyFrom", 304, 29, 136, 26},
    {"lblExchange(3)", 8, 66, 430, 18}, {"txtSubmitURLDesc", 8, 86, 432, 64}, {"cmdSubmit", 290, 160, 150, 26},
};

// Parents the new control to parent and names it; PlaceControls and the window's findChild lookups
// find controls by these names.
template <typename W> W *make(QWidget *parent, const QString &name)
{
    auto *w = new W(parent);
    w->setObjectName(name);
    return w;
}

// For controls with a caption: buttons and the address line.
template <typename W> W *make(QWidget *parent, const char *name, const QString &caption)
{
    auto *w = make<W>(parent, QLatin1String(name));
    w->setText(caption);
    return w;
}

// The name comes from IndexedName, one per slot of lblExchange.
QLabel *makeLabel(QWidget *parent, int index, const QString &caption)
{
    auto *label = make<QLabel>(parent, IndexedName("lblExchange", index));
    label->setText(caption);
    return label;
}

// A label shown and underlined as a link; its text is always shown as plain text.
QLabel *makeLink(QWidget *parent)
{
    auto *link = make<QLabel>(parent, QStringLiteral("lblURL"));
    link->setTextFormat(Qt::PlainText);
    link->setCursor(Qt::PointingHandCursor);
    QFont font = link->font();
    font.setUnderline(true);
    link->setFont(font);
    QPalette palette = link->palette();
    // Blue is set only for the Active and Inactive groups. The disabled look keeps the style's
    // colour, so the label looks like a link only once showSites enables it.
    palette.setColor(QPalette::Active, QPalette::WindowText, Qt::blue);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, Qt::blue);
    link->setPalette(palette);
    // Disabled, a click does not open it (eventFilter checks isEnabled), and applyTexts gives it
    // the link tip.
    link->setEnabled(false);
    return link;
}

void createFindPage(ExchangeControls &c, QWidget *page)
{
    c.cmdFind = make<QPushButton>(page, "cmdFind", QStringLiteral("Adressen finden"));
    c.lblExchange[1] = makeLabel(page, 1, QStringLiteral("Gefundene Adressen:"));
    c.lstExchange = make<QListWidget>(page, QStringLiteral("lstExchange"));
    c.lstExchange->setEnabled(false);
    // Six rows fit the list's height.
    QFont small = c.lstExchange->font();
    small.setPixelSize(11);
    c.lstExchange->setFont(small);
    c.fraURLDetails = make<QGroupBox>(page, QStringLiteral("fraURLDetails"));
    c.fraURLDetails->setTitle(QStringLiteral("Details"));
    c.lblURL = makeLink(c.fraURLDetails);
    c.lblURLDescription = make<QLabel>(c.fraURLDetails, QStringLiteral("lblURLDescription"));
    // Descriptions come from the server; plain text shows them literally.
    c.lblURLDescription->setTextFormat(Qt::PlainText);
    c.lblURLDescription->setWordWrap(true);
    c.lblURLDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    c.cmdApply = make<QPushButton>(page, "cmdApply", QStringLiteral("Adresse übernehmen"));
    c.cmdOpen = make<QPushButton>(page, "cmdOpen", QStringLiteral("Adresse öffnen"));
    c.cmdReport = make<QPushButton>(page, "cmdReport", QStringLiteral("Adresse melden"));
    // These buttons and the list are enabled only by showSites.
    for (QPushButton *b : {c.cmdApply, c.cmdOpen, c.cmdReport})
        b->setEnabled(false);
    PlaceControls(page, FindPlaces);
    PlaceControls(c.fraURLDetails, DetailPlaces);
}

void createSubmitPage(ExchangeControls &c, QWidget *page)
{
    c.lblExchange[2] = makeLabel(page, 2, QStringLiteral("Vollständige Adresse (URL):"));
    // Starts with SubmitURLStart, which cmdSubmit_Click treats like an empty box.
    c.txtSubmitURL = make<QLineEdit>(page, "txtSubmitURL", QLatin1String(SubmitURLStart));
    c.cmdApplyFrom = make<QPushButton>(page, "cmdApplyFrom", QStringLiteral("Aktuelle Adresse"));
    c.lblExchange[3] = makeLabel(page, 3, QStringLiteral("Optional: Kurzbeschreibung (bis 80 Zeichen):"));
    c.txtSubmitURLDesc = make<QPlainTextEdit>(page, QStringLiteral("txtSubmitURLDesc"));
    // Tab moves the focus to the next control instead of typing a tab character.
    c.txtSubmitURLDesc->setTabChangesFocus(true);
    c.cmdSubmit = make<QPushButton>(page, "cmdSubmit", QStringLiteral("Adresse eintragen"));
    PlaceControls(page, SubmitPlaces);
}

QFrame *makePage(QTabWidget *tabs, int index, const QString &caption)
{
    auto *page = make<QFrame>(tabs, IndexedName("fraExchange", index));
    tabs->addTab(page, caption);
    return page;
}
} // namespace

ExchangeControls CreateExchangeControls(QWidget *window)
{
    // Value-initialized, so every pointer is null until it is set below.
    ExchangeControls c{};
    c.lblExchange[0] = makeLabel(window, 0, QStringLiteral("Kategorie:"));
    c.cboExchange = make<QComboBox>(window, QStringLiteral("cboExchange"));
    c.tabExchange = make<QTabWidget>(window, QStringLiteral("tabExchange"));
    c.fraExchange[0] = makePage(c.tabExchange, 0, QStringLiteral("Adressen finden"));
    c.fraExchange[1] = makePage(c.tabExchange, 1, QStringLiteral("Adresse eintragen"));
    // Matches tab 0, which is current at the start; tabChanged keeps the two pages in step
    // afterwards.
    c.fraExchange[1]->setEnabled(false);
    createFindPage(c, c.fraExchange[0]);
    createSubmitPage(c, c.fraExchange[1]);
    // Comes after both pages are built, because they create the list and the two submit boxes.
    NameAfterLabel(c.cboExchange, c.lblExchange[0]);
    NameAfterLabel(c.lstExchange, c.lblExchange[1]);
    NameAfterLabel(c.txtSubmitURL, c.lblExchange[2]);
    NameAfterLabel(c.txtSubmitURLDesc, c.lblExchange[3]);
    c.cmdClose = make<QPushButton>(window, "cmdClose", QStringLiteral("Schliessen"));
    SetUpToolWindow(window, WindowWidth, WindowHeight);
    PlaceControls(window, WindowPlaces);
    return c;
}
