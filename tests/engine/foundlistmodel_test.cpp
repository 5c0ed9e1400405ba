#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <limits>

#include "engine/foundlistmodel.h"
#include "engine/foundsizes.h"
#include "support/qtprinters.h"

namespace {
FoundFile file(int n)
{
    return FoundFile{QStringLiteral("http://host/%1.jpg").arg(n), QString(), QString(), QString(), QString()};
}

// Rows shown at once, and rows shown in blocks (some held back from the views at any moment).
class FoundListModelModes : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override { model.setShowInBlocks(GetParam()); }
    // Now and then the held rows reach the views, as the event loop would show them.
    void maybeShowHeld(QRandomGenerator &random)
    {
        if (random.bounded(8u) == 0)
            model.showHeldRows();
    }
    FoundListModel model;
};
INSTANTIATE_TEST_SUITE_P(ShownAtOnceOrInBlocks, FoundListModelModes, ::testing::Bool());

// The selected rows must be exactly the rows the selection model calls selected, whatever mix of
// additions, removals, selections and deselections led there.
TEST_P(FoundListModelModes, SelectedRowsAreTheRowsTheSelectionHolds)
{
    QRandomGenerator random(11);
    for (int step = 0; step < 2000; ++step) {
        const int action = int(random.bounded(5u));
        const int count = model.count();
        if (action <= 1 || count == 0)
            model.appendRow(file(step), QString(), random.bounded(3u) != 0);
        else if (action == 2)
            model.removeRowAt(int(random.bounded(quint32(count))));
        else
            model.setSelected(int(random.bounded(quint32(count))), action == 3);
        maybeShowHeld(random);
        QVector<int> expected;
        for (int row = 0; row < model.count(); ++row)
            if (model.isSelected(row))
                expected.append(row);
        ASSERT_EQ(model.selectedRows(), expected) << "step " << step;
        ASSERT_EQ(model.selectedCount(), expected.size());
        // What the views see of the selection agrees, checked now and then.
        for (int row = 0; step % 50 == 0 && row < model.rowCount(); ++row)
            ASSERT_EQ(model.selectionModel()->isRowSelected(row, QModelIndex()), model.isSelected(row)) << row;
    }
    model.showHeldRows();
    EXPECT_EQ(model.rowCount(), model.count());
    model.clear();
    EXPECT_TRUE(model.selectedRows().isEmpty());
    EXPECT_EQ(model.rowCount(), 0);
}

// The running total of the selected sizes must equal a fresh sum, whatever led there: rows added,
// removed and changed, single rows and ranges selected through the selection model as a view does.
TEST_P(FoundListModelModes, TheSelectedTotalIsAlwaysTheSumOfTheSelectedSizes)
{
    const QString sizes[] = {
        QStringLiteral("1000"),       QStringLiteral("HTTP/1.1 200 OK\r\n"), QString(),
        QStringLiteral("not a size"), QStringLiteral("3000000000"),          QStringLiteral("4000000000000000000"),
        QStringLiteral("1e300")};
    auto freshSum = [](const FoundListModel &model) {
        __int128 sum = 0;
        for (int row = 0; row < model.count(); ++row)
            if (model.isSelected(row))
                sum += CountedBytes(model.record(row).Size);
        return qint64(std::min<__int128>(sum, std::numeric_limits<qint64>::max()));
    };
    QRandomGenerator random(5);
    for (int step = 0; step < 3000; ++step) {
        const int count = model.count();
        const int row = count > 0 ? int(random.bounded(quint32(count))) : 0;
        FoundFile added = file(step);
        added.Size = sizes[random.bounded(quint32(std::size(sizes)))];
        switch (count == 0 ? 0 : random.bounded(6u)) {
        case 0:
        case 1:
            model.appendRow(added, QString(), random.bounded(3u) != 0);
            break;
        case 2:
            model.removeRowAt(row);
            break;
        case 3:
            model.setSelected(row, random.bounded(2u) != 0);
            break;
        case 4:
            added.Address = model.record(row).Address;
            model.setRecord(row, added);
            break;
        case 5: {
            // A view selects among the rows it knows.
            if (row >= model.rowCount())
                break;
            const int last = std::min(model.rowCount() - 1, row + int(random.bounded(20u)));
            const auto command = random.bounded(2u) ? QItemSelectionModel::Select : QItemSelectionModel::Toggle;
            model.selectionModel()->select(QItemSelection(model.index(row), model.index(last)), command);
            break;
        }
        }
        maybeShowHeld(random);
        ASSERT_EQ(model.selectedBytes(), freshSum(model)) << "step " << step;
    }
    model.clear();
    EXPECT_EQ(model.selectedBytes(), 0);
}
// What a view sees of a scan's rows: while rows are shown in blocks, a burst of rows is one insert
// and one selection change, and every row arrives with its text and its selection.
TEST(FoundListModel, RowsHeldBackReachTheViewsAsOneBlock)
{
    FoundListModel model;
    QList<QPair<int, int>> inserts;
    int selectionChanges = 0;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&](const QModelIndex &, int first, int last) {
        inserts.append({first, last});
    });
    QObject::connect(model.selectionModel(), &QItemSelectionModel::selectionChanged, [&] { ++selectionChanges; });

    model.appendRow(file(0), QStringLiteral("row 0"), true);
    EXPECT_EQ(inserts, (QList<QPair<int, int>>{{0, 0}}));
    model.setShowInBlocks(true);
    for (int n = 1; n <= 500; ++n)
        model.appendRow(file(n), QStringLiteral("row %1").arg(n), true);
    // A probe's answer takes the last row away again before anybody saw it.
    model.removeRowAt(500);
    EXPECT_EQ(model.count(), 500);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(inserts.size(), 1);

    // The block comes by itself once the event loop runs.
    QElapsedTimer waited;
    waited.start();
    while (model.rowCount() < model.count() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    EXPECT_EQ(inserts, (QList<QPair<int, int>>{{0, 0}, {1, 499}}));
    EXPECT_EQ(selectionChanges, 2);
    // The selection stays one range, however many blocks came.
    EXPECT_EQ(model.selectionModel()->selection().size(), 1);
    for (int row = 0; row < 500; ++row) {
        ASSERT_EQ(model.data(model.index(row)).toString(), QStringLiteral("row %1").arg(row));
        ASSERT_TRUE(model.selectionModel()->isRowSelected(row, QModelIndex()));
    }

    // A row deselected while held (a direct download took it) reaches the views unselected.
    model.appendRow(file(600), QString(), true);
    model.appendRow(file(601), QString(), true);
    model.setSelected(500, false);
    model.setShowInBlocks(false);
    EXPECT_EQ(inserts.last(), (QPair<int, int>{500, 501}));
    EXPECT_FALSE(model.selectionModel()->isRowSelected(500, QModelIndex()));
    EXPECT_TRUE(model.selectionModel()->isRowSelected(501, QModelIndex()));
    // Shown at once again.
    model.appendRow(file(602), QString(), false);
    EXPECT_EQ(model.rowCount(), 503);
}
} // namespace
