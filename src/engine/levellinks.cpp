#include "engine/levellinks.h"

#include <algorithm>
#include <numeric>

void LevelLinks::reset(int maxLevel)
{
    m_maxLevel = maxLevel;
    m_cells = QVector<QVector<QString>>(2, QVector<QString>(maxLevel + 1));
    m_lowestLevel.clear();
    m_next = QVector<QVector<int>>(maxLevel + 1);
    m_filled = QVector<QVector<int>>(maxLevel + 1);
}

QString LevelLinks::cell(int row, int level) const
{
    if (row < 0 || row >= m_cells.size() || !validLevel(level))
        return {};
    return m_cells.at(row).at(level);
}

void LevelLinks::setCell(int row, int level, const QString &address)
{
    if (row < 0 || !validLevel(level) || address.isEmpty())
        return;
    growTo(row);
    QString &cell = m_cells[row][level];
    if (!cell.isEmpty())
        return;
    cell = address;
    auto it = m_lowestLevel.find(address);
    if (it == m_lowestLevel.end())
        m_lowestLevel.insert(address, level);
    else if (level < it.value())
        it.value() = level;

    QVector<int> &next = m_next[level];
    const int oldSize = int(next.size());
    if (oldSize <= row + 1) {
        next.resize(row + 2);
        std::iota(next.begin() + oldSize, next.end(), oldSize);
    }
    next[row] = row + 1;
    m_filled[level].append(row);
}

void LevelLinks::growTo(int lastRow)
{
    while (m_cells.size() <= lastRow)
        m_cells.append(QVector<QString>(m_maxLevel + 1));
}

bool LevelLinks::containsUpTo(const QString &address, int level) const
{
    if (address.isEmpty())
        return true; // empty cells exist in every level
    const auto it = m_lowestLevel.constFind(address);
    return it != m_lowestLevel.constEnd() && it.value() <= level;
}

int LevelLinks::firstFreeRow(int level, int from)
{
    if (!validLevel(level))
        return from;
    QVector<int> &next = m_next[level];
    int row = from;
    // Follows the chain to an empty cell, halving the paths on the way.
    while (row < next.size() && next.at(row) != row) {
        const int ahead = next.at(row);
        if (ahead < next.size())
            next[row] = next.at(ahead);
        row = ahead;
    }
    return row;
}

int LevelLinks::filledCount(int level) const
{
    return validLevel(level) ? int(m_filled.at(level).size()) : 0;
}

QVector<int> LevelLinks::filledSince(int level, int mark) const
{
    if (!validLevel(level))
        return {};
    QVector<int> rows = m_filled.at(level).mid(mark);
    std::sort(rows.begin(), rows.end());
    return rows;
}
