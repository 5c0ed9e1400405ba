#include "ui/foundlistview.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include "engine/engine.h"
#include "lists/foundlistops.h"

FoundListView::FoundListView(Engine &engine, QWidget *parent) : QListView(parent), m_engine(engine)
{
    setObjectName(QStringLiteral("lstFoundURLs"));
    setModel(&engine.found);
    setSelectionModel(engine.found.selectionModel());
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    // Removing several rows changes the selection once per row; the info display follows the list
    // once for all.
    m_click.setSingleShot(true);
    m_click.setInterval(0);
    connect(&m_click, &QTimer::timeout, this, &FoundListView::Click);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &FoundListView::raiseClick);
}

void FoundListView::raiseClick()
{
    // Raised while a scan, a download or a preview runs, the file information has nothing to show:
    // carried past the end of the run, it would fetch a preview nobody asked for.
    if (m_engine.runs())
        m_click.stop();
    else
        m_click.start();
}

void FoundListView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete) {
        RemoveListRows(m_engine, -1);
        return;
    }
    QListView::keyPressEvent(event);
}

void FoundListView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton) {
        QListView::mousePressEvent(event);
        if (event->button() == Qt::LeftButton)
            raiseClick();
        return;
    }
    m_entryToCopy = rowTextAt(event->position().toPoint());
    if (!m_entryToCopy.isEmpty() && m_copyMenu)
        m_copyMenu->popup(event->globalPosition().toPoint());
}

QString FoundListView::rowTextAt(const QPoint &pos) const
{
    const QModelIndex index = indexAt(pos);
    return index.isValid() ? m_engine.found.rowText(index.row()) : QString();
}
