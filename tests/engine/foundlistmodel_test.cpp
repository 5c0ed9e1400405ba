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

// The selected rows must be exactly the rows the selection model calls selected, whatever mix of
// additions, removals, selections and deselections led there.
TEST(FoundListModel, SelectedRowsAreTheRowsTheSelectionHolds)
{
    FoundListModel model;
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
        QVector<int> expected;
        for (int row = 0; row < model.count(); ++row)
            if (model.isSelected(row))
                expected.append(row);
        ASSERT_EQ(model.selectedRows(), expected) << "step " << step;
        ASSERT_EQ(model.selectedCount(), expected.size());
    }
    model.clear();
    EXPECT_TRUE(model.selectedRows().isEmpty());
}

// The running total of the selected sizes must equal a fresh sum, whatever led there: rows added,
// removed and changed, single rows and ranges selected through the selection model as a view does.
TEST(FoundListModel, TheSelectedTotalIsAlwaysTheSumOfTheSelectedSizes)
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
    FoundListModel model;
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
            const int last = std::min(count - 1, row + int(random.bounded(20u)));
            const auto command = random.bounded(2u) ? QItemSelectionModel::Select : QItemSelectionModel::Toggle;
            model.selectionModel()->select(QItemSelection(model.index(row), model.index(last)), command);
            break;
        }
        }
        ASSERT_EQ(model.selectedBytes(), freshSum(model)) << "step " << step;
    }
    model.clear();
    EXPECT_EQ(model.selectedBytes(), 0);
}
} // namespace
