#include <QRandomGenerator>
#include <gtest/gtest.h>

#include "support/qtprinters.h"

#include "engine/levellinks.h"

namespace {
QString a(int n)
{
    return QStringLiteral("http://host/p%1.htm").arg(n);
}

TEST(LevelLinks, ResetLeavesTwoEmptyRowsByTheLevels)
{
    LevelLinks links;
    links.reset(3);
    EXPECT_EQ(links.rows(), 1);
    EXPECT_EQ(links.maxLevel(), 3);
    for (int level = 0; level <= 3; ++level)
        EXPECT_TRUE(links.cell(1, level).isEmpty());
    EXPECT_TRUE(links.cell(5, 1).isEmpty());
    EXPECT_TRUE(links.cell(1, 4).isEmpty());
}

TEST(LevelLinks, TheDuplicateTestCoversTheLevelsUpToTheGivenOne)
{
    LevelLinks links;
    links.reset(3);
    links.setCell(1, 1, a(1));
    links.setCell(4, 3, a(3));
    EXPECT_EQ(links.rows(), 4);
    EXPECT_TRUE(links.containsUpTo(a(1), 1));
    EXPECT_TRUE(links.containsUpTo(a(1), 3));
    EXPECT_FALSE(links.containsUpTo(a(3), 2));
    EXPECT_TRUE(links.containsUpTo(a(3), 3));
    EXPECT_FALSE(links.containsUpTo(a(2), 3));
    // Empty cells are everywhere: an empty address always counts as known.
    EXPECT_TRUE(links.containsUpTo(QString(), 0));
    // A new reset forgets everything.
    links.reset(3);
    EXPECT_FALSE(links.containsUpTo(a(1), 3));
}

TEST(LevelLinks, CellsAreOnlyFilledNeverOverwritten)
{
    LevelLinks links;
    links.reset(2);
    links.setCell(1, 2, a(1));
    links.setCell(1, 2, a(2));
    links.setCell(2, 2, QString());
    EXPECT_EQ(links.cell(1, 2), a(1));
    EXPECT_FALSE(links.containsUpTo(a(2), 2));
    EXPECT_EQ(links.firstFreeRow(2, 1), 2);
}

// The free-row search must give what a walk from row to row gives, whatever the holes.
TEST(LevelLinks, TheFirstFreeRowIsTheOneAStepwiseWalkFinds)
{
    LevelLinks links;
    links.reset(2);
    QRandomGenerator random(7);
    auto walk = [&links](int level, int from) {
        int row = from;
        while (!links.cell(row, level).isEmpty())
            ++row;
        return row;
    };
    for (int n = 0; n < 3000; ++n) {
        const int from = 1 + int(random.bounded(60u));
        const int level = 1 + int(random.bounded(2u));
        const int expected = walk(level, from);
        ASSERT_EQ(links.firstFreeRow(level, from), expected) << "step " << n;
        if (random.bounded(4u) != 0)
            links.setCell(expected, level, a(n));
    }
}

// Rows are numbers, not storage: a link stored at the billionth row of a page costs one cell, so no
// page can make the table grow with the links it throws away.
TEST(LevelLinks, OnlyFilledCellsTakeRoom)
{
    LevelLinks links;
    links.reset(3);
    const int far = 1000000000;
    links.growTo(far);
    EXPECT_EQ(links.rows(), far);
    links.setCell(far, 2, a(1));
    links.setCell(far - 1, 2, a(2));
    EXPECT_EQ(links.cell(far, 2), a(1));
    EXPECT_EQ(links.firstFreeRow(2, far - 1), far + 1);
    EXPECT_EQ(links.firstFreeRow(2, 5), 5);
    EXPECT_EQ(links.filledSince(2, 0), (QVector<int>{far - 1, far}));
}

TEST(LevelLinks, FilledRowsAreListedInRowOrderSinceAMark)
{
    LevelLinks links;
    links.reset(2);
    links.setCell(3, 2, a(1));
    const int mark = links.filledCount(2);
    links.setCell(7, 2, a(2));
    links.setCell(2, 2, a(3));
    links.setCell(5, 1, a(4));
    EXPECT_EQ(links.filledCount(2), 3);
    EXPECT_EQ(links.filledSince(2, mark), (QVector<int>{2, 7}));
    EXPECT_EQ(links.filledSince(2, 0), (QVector<int>{2, 3, 7}));
    EXPECT_EQ(links.filledSince(1, 0), (QVector<int>{5}));
}
} // namespace
