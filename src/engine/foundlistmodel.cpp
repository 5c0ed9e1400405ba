#include "engine/foundlistmodel.h"

#include <QScopedValueRollback>
#include <algorithm>
#include <limits>
#include <utility>

#include "engine/foundsizes.h"
#include "engine/urlhelpers.h"

// Keeps the found rows in m_rows, but views see only the first m_shown of them; rows appended past
// that are held, with their selection in m_heldSelected, until showHeldRows inserts them all at
// once, at most once per BlockIntervalMs while block mode is on. m_selectedBytes sums CountedBytes
// of every selected row: held rows change it directly, shown rows through selection signals, and
// m_bytesCounted mutes those signals when the bytes were already counted. m_addressCount counts
// rows per address for containsAddress.
FoundListModel::FoundListModel(QObject *parent) : QAbstractListModel(parent), m_selection(this)
{
    connect(&m_selection, &QItemSelectionModel::selectionChanged, this, &FoundListModel::countSelectionChange);
    m_blockTimer.setSingleShot(true);
    connect(&m_blockTimer, &QTimer::timeout, this, &FoundListModel::showHeldRows);
    // The interval clock runs from construction, so the first block also waits out the remainder
    // of an interval.
    m_sinceBlock.start();
}

int FoundListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_shown;
}

QVariant FoundListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown)
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return m_rows.at(index.row()).text;
    return {};
}

const FoundFile &FoundListModel::record(int i) const
{
    static const FoundFile empty;
    // An index out of range yields one shared empty record instead of failing.
    return i >= 0 && i < count() ? m_rows.at(i).file : empty;
}

void FoundListModel::setRecord(int i, const FoundFile &file)
{
    if (i < 0 || i >= count())
        return;
    indexRemove(m_rows[i].file.Address);
    // A selected row's sum moves by the difference between new and old counted sizes; the wide
    // type keeps large sums from overflowing.
    if (isSelected(i))
        m_selectedBytes += __int128(CountedBytes(file.Size)) - CountedBytes(m_rows[i].file.Size);
    m_rows[i].file = file;
    indexAdd(file.Address);
}

QString FoundListModel::rowText(int i) const
{
    return i >= 0 && i < count() ? m_rows.at(i).text : QString();
}

void FoundListModel::setShowInBlocks(bool on)
{
    // Leaving block mode shows whatever is held at once.
    m_inBlocks = on;
    if (!on)
        showHeldRows();
}

void FoundListModel::showHeldRows()
{
    m_blockTimer.stop();
    // The clock restarts even when nothing is held, so the next block waits a full interval from
    // now.
    m_sinceBlock.start();
    const int first = m_shown;
    const int last = count() - 1;
    if (first > last)
        return;
    beginInsertRows(QModelIndex(), first, last);
    m_shown = count();
    endInsertRows();
    // Selections are applied run by run: held flags true, true, false, true for rows 10 to 13 give
    // selectRun(10, 11) and selectRun(13, 13).
    const QVector<bool> selected = std::exchange(m_heldSelected, {});
    for (int top = first; top <= last; ++top) {
        if (!selected.at(top - first))
            continue;
        int bottom = top;
        while (bottom < last && selected.at(bottom + 1 - first))
            ++bottom;
        selectRun(top, bottom);
        top = bottom;
    }
}

void FoundListModel::selectRun(int top, int bottom)
{
    // Extend the selected run that ends just above, so a long scan keeps one selection range
    // instead of thousands (the selection model compares ranges pairwise on every change).
    for (const QItemSelectionRange &range : m_selection.selection())
        if (range.bottom() == top - 1)
            top = range.top();
    // The rows' sizes were counted when they came.
    const QScopedValueRollback<bool> counted(m_bytesCounted, true);
    // The rollback restores the previous m_bytesCounted after this select, so only this change
    // goes uncounted.
    m_selection.select(QItemSelection(index(top), index(bottom)), QItemSelectionModel::Select);
}

void FoundListModel::scheduleBlock()
{
    if (!m_inBlocks) {
        showHeldRows();
        return;
    }
    // A running timer is left alone; otherwise it waits what remains of BlockIntervalMs since the
    // last block, never less than 0.
    if (!m_blockTimer.isActive())
        m_blockTimer.start(int(std::max<qint64>(0, BlockIntervalMs - m_sinceBlock.elapsed())));
}

void FoundListModel::appendRow(const FoundFile &file, const QString &text, bool selected)
{
    m_rows.append(Row{file, text});
    indexAdd(file.Address);
    m_heldSelected.append(selected);
    // Counted now while the row is held, which is why selectRun later mutes the count.
    if (selected)
        m_selectedBytes += CountedBytes(file.Size);
    scheduleBlock();
}

void FoundListModel::appendAddressRows(const QList<FoundFile> &files, bool selected)
{
    for (const FoundFile &file : files) {
        m_rows.append(Row{file, file.Address});
        indexAdd(file.Address);
        m_heldSelected.append(selected);
        if (selected)
            m_selectedBytes += CountedBytes(file.Size);
    }
    // An empty list schedules no block.
    if (!files.isEmpty())
        scheduleBlock();
}

void FoundListModel::reserveRows(int rows)
{
    m_rows.reserve(rows);
    m_addressCount.reserve(rows);
}

void FoundListModel::removeRowAt(int i)
{
    if (i < 0 || i >= count())
        return;
    // Subtracted first, while isSelected can still read the row's state.
    if (isSelected(i))
        m_selectedBytes -= CountedBytes(m_rows.at(i).file.Size);
    indexRemove(m_rows.at(i).file.Address);
    // A held row was never announced to views, so it leaves without a removal signal; its flag
    // sits at i - m_shown.
    if (held(i)) {
        m_rows.removeAt(i);
        m_heldSelected.removeAt(i - m_shown);
        return;
    }
    // Removing a selected shown row can make the selection model report a deselection; muting it
    // keeps the bytes subtracted above from going twice.
    const QScopedValueRollback<bool> counted(m_bytesCounted, true);
    beginRemoveRows(QModelIndex(), i, i);
    m_rows.removeAt(i);
    --m_shown;
    endRemoveRows();
}

void FoundListModel::clear()
{
    const QScopedValueRollback<bool> counted(m_bytesCounted, true);
    m_blockTimer.stop();
    beginResetModel();
    m_rows.clear();
    m_shown = 0;
    m_heldSelected.clear();
    m_addressCount.clear();
    endResetModel();
    m_selection.clear();
    // Zeroed outright, since the reset and clear are muted and count nothing.
    m_selectedBytes = 0;
}

bool FoundListModel::containsAddress(const QString &address) const
{
    // True while at least one row holds the address, duplicates included.
    return m_addressCount.contains(address);
}

void FoundListModel::rewriteRows(int display)
{
    // Held rows get new text too, but only shown rows are reported as changed.
    for (Row &row : m_rows)
        row.text = FoundRowText(row.file, display);
    if (m_shown > 0)
        emit dataChanged(index(0), index(m_shown - 1), {Qt::DisplayRole, Qt::ToolTipRole});
}

bool FoundListModel::isSelected(int i) const
{
    return held(i) ? m_heldSelected.at(i - m_shown) : m_selection.isRowSelected(i, QModelIndex());
}

void FoundListModel::setSelected(int i, bool selected)
{
    if (i < 0 || i >= count())
        return;
    if (held(i)) {
        bool &flag = m_heldSelected[i - m_shown];
        // Bytes change only when the flag flips, so selecting a row twice counts it once.
        if (flag != selected)
            m_selectedBytes += (selected ? 1 : -1) * __int128(CountedBytes(m_rows.at(i).file.Size));
        flag = selected;
        return;
    }
    // Shown rows go through the selection model; countSelectionChange then adjusts the bytes.
    m_selection.select(index(i), selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

QVector<int> FoundListModel::selectedRows() const
{
    // Read from the selection's ranges: the scan asks after every file it adds, and going through one
    // model index per row would make a long scan quadratic in index bookkeeping.
    QVector<int> rows;
    for (const QItemSelectionRange &range : m_selection.selection()) {
        if (range.isValid() && range.model() == this)
            for (int row = range.top(); row <= range.bottom(); ++row)
                rows.append(row);
    }
    if (!std::is_sorted(rows.begin(), rows.end()))
        std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Held rows all come after every shown row, so appending them keeps the list ascending and
    // free of duplicates.
    for (int row = m_shown; row < count(); ++row)
        if (m_heldSelected.at(row - m_shown))
            rows.append(row);
    return rows;
}

int FoundListModel::selectedCount() const
{
    // Builds the whole list, so its cost grows with the number of selected rows.
    return int(selectedRows().size());
}

qint64 FoundListModel::selectedBytes() const
{
    // The wide sum is clamped into qint64 range before it leaves the model.
    return qint64(
        std::clamp<__int128>(m_selectedBytes, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()));
}

int FoundListModel::currentRow() const
{
    const QModelIndex current = m_selection.currentIndex();
    return current.isValid() ? current.row() : -1;
}

void FoundListModel::countSelectionChange(const QItemSelection &selected, const QItemSelection &deselected)
{
    if (m_bytesCounted)
        return;
    countRanges(selected, 1);
    countRanges(deselected, -1);
}

void FoundListModel::countRanges(const QItemSelection &ranges, int sign)
{
    for (const QItemSelectionRange &range : ranges) {
        if (!range.isValid() || range.model() != this)
            continue;
        // The row < count() check skips range rows beyond the stored rows.
        for (int row = range.top(); row <= range.bottom() && row < count(); ++row)
            m_selectedBytes += sign * __int128(CountedBytes(m_rows.at(row).file.Size));
    }
}

void FoundListModel::indexAdd(const QString &address)
{
    ++m_addressCount[address];
}

void FoundListModel::indexRemove(const QString &address)
{
    auto it = m_addressCount.find(address);
    // The entry is erased at zero, so containsAddress needs no count check.
    if (it != m_addressCount.end() && --it.value() == 0)
        m_addressCount.erase(it);
}

QString FoundRowText(const FoundFile &file, int display)
{
    // Display 1 shows only the file name; every other value shows the full address.
    return display == 1 ? GetFileName(file.Address) : file.Address;
}
