#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QItemSelectionModel>
#include <QVector>

#include "engine/foundfile.h"

// The found list: the records (FoundFiles), the row texts and the selection as one model, so rows
// and records can never drift apart. Owned by the engine; the main window's list views it.
// While the list is empty, record 0 reads as one empty record.
class FoundListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit FoundListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    int count() const { return int(m_rows.size()); }
    // FoundFiles(i); index 0 of an empty list gives the empty record.
    const FoundFile &record(int i) const;
    void setRecord(int i, const FoundFile &file);
    QString rowText(int i) const;

    // Adds a row at the end with its record; selected as asked.
    void appendRow(const FoundFile &file, const QString &text, bool selected);
    // Adds rows at the end in one insertion, each showing its record's address, selected as asked:
    // a loaded list of a million rows costs the views one update per batch, not one per row.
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
    void selectAppended(int first, int last);
    void indexAdd(const QString &address);
    void indexRemove(const QString &address);
    void countSelectionChange(const QItemSelection &selected, const QItemSelection &deselected);
    void countRanges(const QItemSelection &ranges, int sign);

    QVector<Row> m_rows;
    QHash<QString, int> m_addressCount;
    QItemSelectionModel m_selection;
    // Exact however large the sizes: a bounded sum could not take back what it had to cut off.
    __int128 m_selectedBytes = 0;
    // Set while rows go away: their bytes are taken off before the selection model follows.
    bool m_removing = false;
};

// The display text of a record for display option 0 (address) or 1 (file name).
QString FoundRowText(const FoundFile &file, int display);
