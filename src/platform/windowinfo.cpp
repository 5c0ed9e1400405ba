/*
 * Checks, reads and writes the one-line window-information reply. One control-character test
 * guards the address on both sides, and the parser and the formatter each return nothing rather
 * than a partly valid result.
 */
#include "platform/windowinfo.h"

#include <algorithm>

#include "platform/ddeclient.h"

namespace {
bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}
} // namespace

bool IsPlainAddress(const QString &address)
{
    return std::none_of(address.begin(), address.end(), isControl);
}

std::optional<WindowInfo> ParseWindowInfo(const QString &reply)
{
    // The search starts at 1 to skip the opening quote. The character after the closing quote must
    // be a comma or the end, so '"a"x' is refused.
    const qsizetype closing = reply.indexOf(u'"', 1);
    if (!reply.startsWith(u'"') || closing < 0 || (closing + 1 < reply.size() && reply.at(closing + 1) != u','))
        return std::nullopt;
    QString fields[2];
    bool inQuotes = false;
    // Fields count from 1, and a third field ends the walk before anything indexes past the two
    // slots.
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

std::optional<QByteArray> FormatWindowInfo(const QString &address, const QString &title)
{
    if (!IsPlainAddress(address) || address.contains(u'"'))
        return std::nullopt;
    QString shown = title.left(WindowInfoLimits::MaxTitleLength);
    shown.remove(u'"');
    std::replace_if(shown.begin(), shown.end(), isControl, u' ');
    const QByteArray line = '"' + address.toUtf8() + "\",\"" + shown.toUtf8() + '"';
    if (line.size() > Dde::MaxReplyBytes)
        return std::nullopt;
    return line;
}
