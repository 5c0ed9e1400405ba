/*
 * Converts a row's Size text to bytes, adds sizes without wrapping round, and copies the
 * selected-rows total, which the found list keeps summed, into the scan counters.
 */
#include "engine/foundsizes.h"

#include <cmath>
#include <limits>

#include "core/textrules.h"
#include "engine/engine.h"

qint64 SizeToBytes(const QString &size, bool *ok)
{
    const std::optional<double> value = ReadNumber(size);
    // The bound stays below the 64-bit limit of about 9.22e18, so the rounded value always
    // converts; a NaN fails the test and counts as invalid.
    const bool valid = value && std::fabs(*value) < 9.0e18;
    if (ok)
        *ok = valid;
    return valid ? qint64(std::nearbyint(*value)) : 0;
}

qint64 CountedBytes(const QString &size)
{
    // A response header stands where the server stated no size.
    return size.contains(QLatin1String(" 200 ")) ? 0 : SizeToBytes(size);
}

qint64 AddSaturated(qint64 total, qint64 bytes)
{
    qint64 sum = 0;
    if (!__builtin_add_overflow(total, bytes, &sum))
        return sum;
    // Overflow needs both operands of one sign, so the sign of bytes picks which end is held.
    return bytes > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

void SumSelectedSizes(Engine &engine)
{
    engine.scan.SelectedBytesTotal = engine.found.selectedBytes();
}
