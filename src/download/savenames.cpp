#include "download/savenames.h"

#include <QStringList>

#include "core/settingkeys.h"
#include "engine/urlhelpers.h"

namespace {
// A NUL would end the name where the system reads it, so "evil.sh\0.jpg" would pass the type test
// as a picture and be saved as "evil.sh"; other control characters make names that cannot be typed
// or shown.
void replaceControlCharacters(QString &segment)
{
    for (QChar &c : segment)
        if (c.category() == QChar::Other_Control)
            c = u'_';
}
} // namespace

QString HarmlessPath(const QString &path)
{
    QStringList segments = path.split(u'/');
    for (QString &segment : segments) {
        if (segment == QLatin1String(".") || segment == QLatin1String(".."))
            segment = QStringLiteral("_");
        else
            replaceControlCharacters(segment);
    }
    return segments.join(u'/');
}

QString SiteDir(const QString &address, bool wizardActive)
{
    if (Key::CreateNewDir.intValue() != 1 && !wizardActive)
        return {};
    QString dir = Key::CreateNewSubDir.intValue() == 1 && !wizardActive
                      ? GetURLPath(address, true)
                      : GetServerName(address, true).value_or(QString());
    dir.remove(u':');
    return HarmlessPath(dir);
}

QString SaveName(const QString &address)
{
    QString name = HarmlessPath(GetFileName(FilePart(address)));
    if (name.right(5).compare(QLatin1String(".bild"), Qt::CaseInsensitive) == 0)
        name += QLatin1String(".jpeg");
    return name;
}

QString NumberedName(const QString &saveName, int n)
{
    qsizetype dot = saveName.indexOf(u'.');
    if (dot < 0)
        dot = saveName.size();
    return saveName.left(dot) + QStringLiteral(" (%1)").arg(n, 3, 10, QLatin1Char('0')) + saveName.mid(dot);
}

QString RowDirectory(const QString &outputDir, const QString &siteDir)
{
    return outputDir + u'/' + siteDir;
}
