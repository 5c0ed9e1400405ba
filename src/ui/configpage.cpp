/*
 * Helpers for building the settings tabs. NewConfigPage adds an untitled page with a vertical
 * layout to tabConfig. AddConfigFrame stacks named group boxes on that page and records each in
 * fraConfig. FinishConfigPage then ends the page with a stretch.
 */
#include <QGroupBox>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/configcontrols.h"
#include "widgets/namedwidget.h"
#include "widgets/objecttext.h"

QWidget *NewConfigPage(ConfigControls &c)
{
    auto *page = new QWidget(c.tabConfig);
    new QVBoxLayout(page);
    c.tabConfig->addTab(page, QString());
    return page;
}

QGroupBox *AddConfigFrame(ConfigControls &c, QWidget *page, int index)
{
    c.fraConfig[index] = MakeNamed<QGroupBox>(page, IndexedName("fraConfig", index));
    page->layout()->addWidget(c.fraConfig[index]);
    return c.fraConfig[index];
}

void AddIndented(QVBoxLayout *layout, QWidget *control)
{
    auto *row = new QHBoxLayout;
    row->addSpacing(20);
    row->addWidget(control);
    layout->addLayout(row);
}

void FinishConfigPage(QWidget *page)
{
    // The cast relies on the page's layout being the QVBoxLayout made in NewConfigPage. The
    // stretch keeps the frames packed at the top.
    static_cast<QVBoxLayout *>(page->layout())->addStretch();
}
