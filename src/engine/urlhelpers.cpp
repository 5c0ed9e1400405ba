#include "engine/urlhelpers.h"

#include <QRegularExpression>
#include <QStringList>

#include "core/settingkeys.h"

namespace {
QString slashed(const QString &address)
{
    QString copy = address;
    return copy.replace(u'\\', u'/');
}

// Length of a leading "scheme://host/", 0 when the address has none.
qsizetype rootLength(const QString &address)
{
    static const QRegularExpression root(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://[^/]+/"));
    const QRegularExpressionMatch m = root.match(address);
    return m.hasMatch() ? m.capturedLength() : 0;
}
} // namespace

QString GetFileName(const QString &address)
{
    const QString a = slashed(address);
    // With no "/", lastIndexOf gives -1 and the whole address comes back: "a\b.jpg?x" gives
    // "b.jpg?x".
    return a.mid(a.lastIndexOf(u'/') + 1);
}

std::optional<QString> GetServerName(const QString &address, bool hostOnly)
{
    if (address.isEmpty())
        return QString();
    const QString a = slashed(address);
    const QStringList pieces = a.split(u'/');
    if (hostOnly) {
        if (pieces.size() < 3)
            return std::nullopt;
        return pieces.at(2);
    }
    if (pieces.size() > 3)
        return pieces.at(0) + u'/' + pieces.at(1) + u'/' + pieces.at(2) + u'/';
    return a + u'/';
}

QString GetURLPath(const QString &address, bool noScheme)
{
    if (address.isEmpty())
        return {};
    QString a = slashed(address);
    const qsizetype query = a.indexOf(u'?');
    if (query >= 0)
        a.truncate(query);
    const QStringList pieces = a.split(u'/');
    if (pieces.size() <= 3)
        return a + u'/';
    QString path;
    for (qsizetype i = noScheme ? 2 : 0; i < pieces.size() - 1; ++i)
        path += pieces.at(i) + u'/';
    return path;
}

std::optional<QString> GetFileExtension(const QString &address)
{
    if (address.isEmpty())
        return QString();
    const qsizetype dot = address.lastIndexOf(u'.');
    if (dot < 0)
        return std::nullopt;
    return address.mid(dot).toLower();
}

QString ResolveParentDirs(const QString &address)
{
    QString a = address;
    for (;;) {
        const qsizetype at = a.indexOf(QLatin1String("../")); // 0-based: p - 1
        if (at <= 0)
            return a;
        qsizetype cut = a.left(at - 1).lastIndexOf(u'/') + 1;
        // A "../" behind "scheme://host/" never removes the host itself.
        const qsizetype root = rootLength(a);
        if (root > 0 && root <= at && cut < root)
            cut = root;
        a = a.left(cut) + a.mid(at + 3);
    }
}

QString FilePart(const QString &address)
{
    // With no "?", indexOf gives -1 and left returns the whole address.
    return ModernPagesActive() ? address.left(address.indexOf(u'?')) : address;
}
