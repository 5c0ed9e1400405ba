#include "lists/downloadlistfile.h"

#include <QStringList>

#include "engine/foundlistmodel.h"

namespace {
QString escaped(const QString &field)
{
    QString out = field;
    return out.replace(QLatin1String("\r\n"), QLatin1String("vbCrLf"));
}
} // namespace

QString DownloadListLine(const FoundFile &file)
{
    const QStringList fields{escaped(file.Address), escaped(file.Size), escaped(file.PageAddress), escaped(file.Height),
                             escaped(file.Width)};
    return fields.join(u'*') + QLatin1String("\r\n");
}

QString FormatDownloadList(const FoundListModel &list)
{
    if (list.count() == 0)
        return QStringLiteral("\r\n");
    QString text;
    for (int i = 0; i < list.count(); ++i)
        text += DownloadListLine(list.record(i));
    return text;
}
