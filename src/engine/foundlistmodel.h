#pragma once

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QHash>
#include <QItemSelectionModel>
#include <QTimer>
#include <QVector>

#include "engine/foundfile.h"

// The found list: the records (FoundFiles), the row texts and the selection as one model, so rows
// and records can never drift apart. Owned by the engine; the main window's list views it.
// While the list is empty, record 0 reads as one empty record.
//
// While a scan runs, rows may be shown in blocks: the rows appended since the last block are the
// list's at once for the engine (count, records, selection, sizes), but the views learn of them
// together, with one insert notification, at most every BlockIntervalMs, when the event loop runs.
// A view then redraws, and a screen reader hears of, a block instead of every row.
class FoundListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit FoundListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Rows appended from now on reach the views in blocks; off shows the rows held back at once.
    void setShowInBlocks(bool on);
    // Shows the rows held back now.
    void showHeldRows();
    static constexpr int BlockIntervalMs = 50;

    int count() const { return int(m_rows.size()); }
    // FoundFiles(i); index 0 of an empty list gives the empty record.
    const FoundFile &record(int i) const;
    void setRecord(int i, const FoundFile &file);
    QString rowText(int i) const;

    // Adds a row at the end with its record; selected as asked.
    void appendRow(const FoundFile &file, const QString &text, bool selected);
    // Adds rows at the end, each showing its record's address, selected as asked; like appendRow
    // they reach the views in blocks: a loaded list of a million rows costs the views one update per
    // block, not one per row.
    void appendAddressRows(const QList<FoundFile> &files, bool selected);
    // Makes room for this many rows in all, so that a large list coming in batches never stops to
    // move all it holds to a larger place (seconds, for a million rows, with the window waiting).
    void reserveRows(int rows);
    void removeRowAt(int i);
    void clear();

    // Exact comparison, as the duplicate rule asks; kept fast by an index of the addresses.
    bool containsAddress(const QString &address) const;

    // Display option: 0 shows addresses, 1 file names only.
    void rewriteRows(int display);

    QItemSelectionModel *selectionModel() { return &m_selection; }
    bool isSelected(int i) const;
    void setSelected(int i, bool selected);
    QVector<int> selectedRows() const;
    int selectedCount() const;
    // The sizes of the selected rows (CountedBytes), held at the 64-bit range. Kept up to date as rows
    // come, go, change and are selected, so a long scan never sums the list afresh.
    qint64 selectedBytes() const;

    // The row that has the focus in the list (the current row), -1 when none.
    int currentRow() const;

private:
    struct Row {
        FoundFile file;
        QString text;
    };
    void indexAdd(const QString &address);
    void indexRemove(const QString &address);
    void countSelectionChange(const QItemSelection &selected, const QItemSelection &deselected);
    void countRanges(const QItemSelection &ranges, int sign);
    bool held(int i) const { return i >= m_shown && i < count(); }
    void selectRun(int top, int bottom);
    void scheduleBlock();

    QVector<Row> m_rows;
    // The rows the views know: the first m_shown; the rest are held back until the next block.
    int m_shown = 0;
    // Whether each held row is selected; selected once it is shown.
    QVector<bool> m_heldSelected;
    bool m_inBlocks = false;
    QTimer m_blockTimer;
    QElapsedTimer m_sinceBlock;
    QHash<QString, int> m_addressCount;
    QItemSelectionModel m_selection;
    // Exact however large the sizes: a bounded sum could not take back what it had to cut off.
    __int128 m_selectedBytes = 0;
    // Set while the selection model follows a change whose bytes are counted already: rows going
    // away, held rows being shown.
    bool m_bytesCounted = false;
};

// The display text of a record for display option 0 (address) or 1 (file name).
QString FoundRowText(const FoundFile &file, int display);
