/*
 * Keeps the level table sparse: each level's column maps filled rows to addresses, merges filled
 * rows into runs for the free-cell search, and logs the fill order for marks. setCell keeps all
 * three and the lowest-level index in step; reset empties them all.
 */
#include "engine/levellinks.h"

#include <algorithm>

void LevelLinks::reset(int maxLevel)
{
    m_maxLevel = maxLevel;
    m_rows = 1;
    m_columns = QVector<Column>(maxLevel + 1);
    m_lowestLevel.clear();
}

QString LevelLinks::cell(int row, int level) const
{
    if (!validLevel(level))
        return {};
    const std::map<int, QString> &cells = m_columns.at(level).cells;
    const auto it = cells.find(row);
    return it == cells.end() ? QString() : it->second;
}

void LevelLinks::setCell(int row, int level, const QString &address)
{
    if (row < 0 || !validLevel(level) || address.isEmpty())
        return;
    growTo(row);
    Column &column = m_columns[level];
    // A taken cell keeps its address, and returning here keeps the runs, the fill log and the
    // index free of repeated rows.
    if (!column.cells.emplace(row, address).second)
        return;
    auto it = m_lowestLevel.find(address);
    if (it == m_lowestLevel.end())
        m_lowestLevel.insert(address, level);
    else if (level < it.value())
        it.value() = level;
    addToRuns(column.runs, row);
    column.filled.append(row);
}

// Merges row with the runs it touches: with runs 3->5 and 7->9, row 6 joins both into 3->9, while
// row 11 becomes a run 11->11 of its own.
void LevelLinks::addToRuns(std::map<int, int> &runs, int row)
{
    auto next = runs.upper_bound(row);
    int first = row;
    int last = row;
    if (next != runs.begin()) {
        const auto before = std::prev(next);
        if (before->second + 1 == row) {
            first = before->first;
            runs.erase(before);
        }
    }
    if (next != runs.end() && next->first == row + 1) {
        last = next->second;
        runs.erase(next);
    }
    runs.emplace(first, last);
}

void LevelLinks::growTo(int lastRow)
{
    m_rows = std::max(m_rows, lastRow);
}

bool LevelLinks::containsUpTo(const QString &address, int level) const
{
    if (address.isEmpty())
        return true; // empty cells exist in every level
    const auto it = m_lowestLevel.constFind(address);
    return it != m_lowestLevel.constEnd() && it.value() <= level;
}

int LevelLinks::firstFreeRow(int level, int from) const
{
    if (!validLevel(level))
        return from;
    const std::map<int, int> &runs = m_columns.at(level).runs;
    auto run = runs.upper_bound(from);
    if (run == runs.begin())
        return from;
    --run;
    // Runs are merged, so the row after a run's end is free: with run 3->9, from 5 gives 10 and
    // from 12 gives 12.
    return run->second >= from ? run->second + 1 : from;
}

int LevelLinks::filledCount(int level) const
{
    return validLevel(level) ? int(m_columns.at(level).filled.size()) : 0;
}

QVector<int> LevelLinks::filledSince(int level, int mark) const
{
    if (!validLevel(level))
        return {};
    // The log holds rows in fill order, so the entries past mark are exactly those filled since it
    // was taken.
    QVector<int> rows = m_columns.at(level).filled.mid(mark);
    std::sort(rows.begin(), rows.end());
    return rows;
}
