/*
 * Holds the level table as rows of addresses by level, with a hash from each address to the lowest
 * level it was written at, so containsUpTo needs no walk over the cells. reset must come first:
 * its maxLevel bounds every level index, and setCell grows the rows on demand.
 */
#include "scan/levellinks.h"

void LevelLinks::reset(int maxLevel)
{
    m_maxLevel = maxLevel;
    m_cells = QVector<QVector<QString>>(2, QVector<QString>(maxLevel + 1));
    m_lowestLevel.clear();
}

QString LevelLinks::cell(int row, int level) const
{
    // Reads outside the table give an empty address.
    if (row < 0 || row >= m_cells.size() || level < 0 || level > m_maxLevel)
        return {};
    return m_cells.at(row).at(level);
}

void LevelLinks::setCell(int row, int level, const QString &address)
{
    if (row < 0 || level < 0 || level > m_maxLevel)
        return;
    growTo(row);
    m_cells[row][level] = address;
    auto it = m_lowestLevel.find(address);
    if (it == m_lowestLevel.end())
        m_lowestLevel.insert(address, level);
    else if (level < it.value())
        it.value() = level;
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
