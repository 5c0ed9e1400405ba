#pragma once

#include <QListView>
#include <QTimer>

class Engine;
class QMenu;

// lstFoundURLs: the found list as the user sees it, extended selection over the engine's model.
// Delete removes the selected rows; the tooltip shows the row under the pointer; a right click on a
// row keeps its text (ListEntryToCopy) and opens the copy pop-up menu without touching the selection.
class FoundListView : public QListView
{
    Q_OBJECT
public:
    FoundListView(Engine &engine, QWidget *parent);

    // The pop-up menu that a right click on a row opens.
    void setCopyMenu(QMenu *menu) { m_copyMenu = menu; }
    // The text of the row under the pointer at the last right click.
    QString ListEntryToCopy() const { return m_entryToCopy; }

signals:
    // A click on the list, or the selection changed by the user or by the program; the file
    // information follows it. Raised once the selection has settled, once for a burst of changes,
    // and never for a change made while a scan, a download or a preview runs.
    void Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void raiseClick();
    QString rowTextAt(const QPoint &pos) const;

    Engine &m_engine;
    QTimer m_click;
    QMenu *m_copyMenu = nullptr;
    QString m_entryToCopy;
};
