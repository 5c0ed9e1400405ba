#include "lists/foundlistops.h"

#include "core/engine.h"

// Placeholder until the found-list operations land.
void RemoveListRows(Engine &, int) {}
void ClearFoundList(Engine &) {}

void SumSelectedSizes(Engine &engine)
{
    qint64 total = 0;
    for (int row : engine.found.selectedRows()) {
        const QString size = engine.found.record(row).Size;
        if (size.isEmpty() || size.contains(QLatin1String(" 200 "), Qt::CaseInsensitive))
            continue;
        total += size.trimmed().toLongLong();
    }
    engine.scan.SelectedBytesTotal = total;
}
