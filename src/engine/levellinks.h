#pragma once

#include <QHash>
#include <QString>
#include <QVector>
#include <map>

// The level table: cell (row, level) holds the address of a page at that internal link level.
// Rows 0 and level 0 stay empty. Cells are only ever filled, until the next reset. Only filled cells
// take memory: a page of a million links that are all dropped grows the row count, never the table.
// An index of the stored addresses keeps the duplicate test fast, and the runs of filled rows per
// level keep the search for a free cell fast on pages with many links.
class LevelLinks
{
public:
    // Rows 0 to 1 by levels 0 to maxLevel, all empty.
    void reset(int maxLevel);
    // The highest row index (LevelLinkRows).
    int rows() const { return m_rows; }
    int maxLevel() const { return m_maxLevel; }
    QString cell(int row, int level) const;
    // Fills an empty cell, growing the table to that row; a taken cell or an empty address is left
    // as it is.
    void setCell(int row, int level, const QString &address);
    // Grows the table to rows 0 to lastRow, keeping the cells.
    void growTo(int lastRow);
    // True when any cell of the levels 0 to level holds the address.
    bool containsUpTo(const QString &address, int level) const;
    // The first row at or after from whose cell of level is empty; rows past the table are empty.
    int firstFreeRow(int level, int from) const;

    // How many cells of level have been filled; a mark for filledSince.
    int filledCount(int level) const;
    // The rows of level filled after the mark was taken, in ascending order.
    QVector<int> filledSince(int level, int mark) const;

private:
    struct Column {
        std::map<int, QString> cells;
        // First row -> last row of each run of filled rows.
        std::map<int, int> runs;
        // The rows in the order they were filled.
        QVector<int> filled;
    };
    bool validLevel(int level) const { return level >= 0 && level <= m_maxLevel; }
    static void addToRuns(std::map<int, int> &runs, int row);

    QVector<Column> m_columns;
    int m_rows = 1;
    int m_maxLevel = 0;
    // Address -> the lowest level of a cell that holds it.
    QHash<QString, int> m_lowestLevel;
};
