/*
 * Checks RowUnderPointer, which turns a pointer's vertical position into a row index from the
 * first visible row, the row height and the list height. It also checks that FoundListModel gives
 * empty text for an index past its last row.
 */
#include <gtest/gtest.h>

#include "lists/rowunderpointer.h"
#include "scan/foundlistmodel.h"
#include "support/qtprinters.h"

namespace {
TEST(RowUnderPointer, CountsWholeRowsFromTheFirstVisibleOne)
{
    struct Case {
        int first;
        int itemHeight;
        int listHeight;
        int y;
        int row;
    };
    // Each row is first plus whole row heights above y: first 7, y 1000 gives 7 + 1000/195 = 12. A
    // y of 5000 is cut to the 2400 bottom, giving 2400/195 = 12. A height of 0 gives -1.
    const Case cases[] = {
        {0, 195, 2400, 0, 0},
        {0, 195, 2400, 194, 0},
        {0, 195, 2400, 195, 1},
        {0, 195, 2400, 1000, 5},
        {7, 195, 2400, 1000, 12},
        {7, 195, 2400, 2399, 19},
        // Beyond the list's bottom the count stops at the last boundary inside it.
        {0, 195, 2400, 5000, 12},
        // Above the top: the row before the first visible one.
        {3, 195, 2400, -10, 2},
        {0, 0, 2400, 100, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.y);
        EXPECT_EQ(RowUnderPointer(c.first, c.itemHeight, c.listHeight, c.y), c.row);
    }
}

TEST(RowUnderPointer, BelowTheLastRowThereIsNoText)
{
    FoundListModel found;
    for (const char *address : {"http://h/a.gif", "http://h/b.gif", "http://h/c.gif"}) {
        FoundFile file;
        file.Address = QString::fromUtf8(address);
        found.appendRow(file, file.Address, true);
    }
    // Three rows take indexes 0 to 2, so y 400 is row 400/195 = 2, the last one. Both y 600 and a
    // start at row 1 reach index 3, past the end.
    EXPECT_EQ(found.rowText(RowUnderPointer(0, 195, 2400, 400)), QStringLiteral("http://h/c.gif"));
    EXPECT_EQ(found.rowText(RowUnderPointer(0, 195, 2400, 600)), QString());
    EXPECT_EQ(found.rowText(RowUnderPointer(1, 195, 2400, 400)), QString());
}
} // namespace
