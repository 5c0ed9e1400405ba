#pragma once

#include <QHash>
#include <QString>
#include <QVector>

// The level table: cell (row, level) holds the address of a page at that internal link level.
// Rows 0 and level 0 stay empty. An index of the stored addresses keeps the duplicate test fast.
class LevelLinks
{
public:
    // Rows 0 to 1 by levels 0 to maxLevel, all empty.
    void reset(int maxLevel);
    // The highest row index (LevelLinkRows).
    int rows() const { return int(m_cells.size()) - 1; }
    int maxLevel() const { return m_maxLevel; }
    QString cell(int row, int level) const;
    void setCell(int row, int level, const QString &address);
    // Grows the table to rows 0 to lastRow, keeping the cells.
    void growTo(int lastRow);
    // True when any cell of the levels 0 to level holds the address.
    bool containsUpTo(const QString &address, int level) const;

private:
    QVector<QVector<QString>> m_cells;
    int m_maxLevel = 0;
    // Address -> the lowest level of a cell that holds it.
    QHash<QString, int> m_lowestLevel;
};
