#include "browser/windowinfo.h"

#include <algorithm>

bool IsPlainAddress(const QString &address)
{
    return std::none_of(address.begin(), address.end(), [](QChar c) { return c.unicode() < 0x20 || c == u'\x7f'; });
}

std::optional<WindowInfo> ParseWindowInfo(const QString &reply)
{
    const qsizetype closing = reply.indexOf(u'"', 1);
    if (!reply.startsWith(u'"') || closing < 0 || (closing + 1 < reply.size() && reply.at(closing + 1) != u','))
        return std::nullopt;
    QString fields[2];
    bool inQuotes = false;
    int field = 1;
    for (const QChar c : reply) {
        if (c == u'"') {
            inQuotes = !inQuotes;
        } else if (c == u',' && !inQuotes) {
            if (++field > 2)
                break;
        } else if (inQuotes) {
            fields[field - 1] += c;
        }
    }
    if (!IsPlainAddress(fields[0]))
        return std::nullopt;
    return WindowInfo{fields[0], fields[1]};
}
