// The "Erweitert" tab of the settings dialog: the same-name rule, the filters, the browser boxes.
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "ui/configcontrols.h"
#include "widgets/linklabel.h"
#include "widgets/namedwidget.h"
#include "widgets/objecttext.h"

namespace {
// The filter limits: scroll bar name, label index, lowest value, small step.
struct FilterDesign {
    const char *bar;
    // Object name of the read-only box that shows this filter's limit.
    const char *box;
    int label;
    // Negative: the bar runs from minimum to 0, and the box shows the negated value.
    int minimum;
    int step;
};

// The order matches ConfigControls::filters; the label indices skip 2, which belongs to the
// keyword label.
constexpr FilterDesign Filters[4] = {
    {"scrFilterH", "txtFilterH", 0, -1000, 10},
    {"scrFilterW", "txtFilterW", 1, -1000, 10},
    {"scrFilterMin", "txtFilterMin", 3, -1024, 1},
    {"scrFilterMax", "txtFilterMax", 4, -1024, 1},
};

void sameNamesFrame(ConfigControls &c, QWidget *page)
{
    QGroupBox *box = AddConfigFrame(c, page, 0);
    auto *layout = new QHBoxLayout(box);
    for (int i = 0; i < 3; ++i) {
        c.optSameNames[i] = MakeNamed<QRadioButton>(box, IndexedName("optSameNames", i));
        layout->addWidget(c.optSameNames[i]);
    }
    layout->addStretch();
}

// The limit's box is read-only and grey; its scroll bar stands beside it and sets it.
FilterControls filterRow(QWidget *box, const FilterDesign &d)
{
    FilterControls f;
    f.label = MakeNamed<QLabel>(box, IndexedName("lblFilter", d.label));
    f.box = MakeNamed<QLineEdit>(box, QLatin1String(d.box));
    f.box->setReadOnly(true);
    f.box->setFixedWidth(70);
    QPalette p = f.box->palette();
    p.setColor(QPalette::Base, QColor(0xEA, 0xEA, 0xEA));
    f.box->setPalette(p);
    f.bar = MakeNamed<QScrollBar>(box, QLatin1String(d.bar));
    f.bar->setOrientation(Qt::Vertical);
    // In a vertical bar the value runs from d.minimum at the top to 0 at the bottom.
    // showFilterValue negates it, so -1000 reads as 1000, and 0 gives the no-limit text. The up
    // arrow therefore raises the shown limit by d.step.
    f.bar->setRange(d.minimum, 0);
    f.bar->setSingleStep(d.step);
    f.bar->setPageStep(50);
    // The bar takes the box's height so the two stand as one control.
    f.bar->setFixedHeight(f.box->sizeHint().height());
    // Both stay disabled until setFilterFieldsEnabled turns the filter fields on.
    f.box->setEnabled(false);
    f.bar->setEnabled(false);
    return f;
}

void filterFrame(ConfigControls &c, QWidget *page)
{
    QGroupBox *box = AddConfigFrame(c, page, 3);
    auto *layout = new QGridLayout(box);
    c.chkFilter = MakeNamed<QCheckBox>(box, QStringLiteral("chkFilter"));
    layout->addWidget(c.chkFilter, 0, 0, 1, 4);
    for (int i = 0; i < 4; ++i) {
        c.filters[i] = filterRow(box, Filters[i]);
        // For example, i=0 goes to row 1, column 0; i=3 goes to row 2, column 3. Each label takes
        // column 0 or 3, its box and bar columns 1 or 4, and column 2 is a 16-pixel gap.
        const int row = 1 + i / 2, column = (i % 2) * 3;
        layout->addWidget(c.filters[i].label, row, column);
        auto *pair = new QHBoxLayout;
        pair->setSpacing(0);
        pair->addWidget(c.filters[i].box);
        pair->addWidget(c.filters[i].bar);
        layout->addLayout(pair, row, column + 1);
    }
    layout->setColumnMinimumWidth(2, 16);
    c.lblKeywords = MakeNamed<QLabel>(box, IndexedName("lblFilter", 2));
    c.txtFilter = MakeNamed<QLineEdit>(box, QStringLiteral("txtFilter"));
    c.lblTip = MakeNamed<LinkLabel>(box, QStringLiteral("lblTip"));
    c.txtFilter->setEnabled(false);
    c.lblTip->setEnabled(false);
    // The keyword label spans all five used columns on row 3, with the text box and tip below it
    // on row 4.
    layout->addWidget(c.lblKeywords, 3, 0, 1, 5);
    auto *keywords = new QHBoxLayout;
    keywords->addWidget(c.txtFilter);
    keywords->addWidget(c.lblTip);
    layout->addLayout(keywords, 4, 0, 1, 5);
    // Column 5 takes all extra width, so the filter columns stay packed to the left.
    layout->setColumnStretch(5, 1);
}

void browserFrame(ConfigControls &c, QWidget *page)
{
    QGroupBox *box = AddConfigFrame(c, page, 1);
    auto *layout = new QVBoxLayout(box);
    for (int i = 0; i < 2; ++i) {
        c.chkIE[i] = MakeNamed<QCheckBox>(box, IndexedName("chkIE", i));
        layout->addWidget(c.chkIE[i]);
    }
    c.lblBrowserExtension = MakeNamed<QLabel>(box, QStringLiteral("lblBrowserExtension"));
    c.lblBrowserExtension->setWordWrap(true);
    // The paths are there to be copied.
    c.lblBrowserExtension->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(c.lblBrowserExtension);
}
} // namespace

void CreateAdvancedTab(ConfigControls &c)
{
    QWidget *page = NewConfigPage(c);
    sameNamesFrame(c, page);
    filterFrame(c, page);
    browserFrame(c, page);
    FinishConfigPage(page);
}
