#include "engine/foundsizes.h"

#include <cmath>

#include "core/textrules.h"
#include "engine/engine.h"

qint64 SizeToBytes(const QString &size, bool *ok)
{
    const std::optional<double> value = ReadNumber(size);
    const bool valid = value && std::fabs(*value) < 9.0e18;
    if (ok)
        *ok = valid;
    return valid ? qint64(std::nearbyint(*value)) : 0;
}

void SumSelectedSizes(Engine &engine)
{
    qint64 total = 0;
    for (int row : engine.found.selectedRows()) {
        const QString size = engine.found.record(row).Size;
        // A response header stands where the server stated no size.
        if (!size.contains(QLatin1String(" 200 ")))
            total += SizeToBytes(size);
    }
    engine.scan.SelectedBytesTotal = total;
}
