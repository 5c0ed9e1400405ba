#include <QRandomGenerator>
#include <gtest/gtest.h>

#include "engine/foundlistmodel.h"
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
} // namespace
