// The download-list reader on any file: it never fails on what it reads, and a list it has read is
// written and read back unchanged wherever the format can hold its fields.
#include <QFile>
#include <cstdlib>

#include "engine/engine.h"
#include "lists/downloadlistfile.h"
#include "support/fuzzenv.h"

namespace {
void require(bool holds)
{
    if (!holds)
        std::abort();
}

QList<FoundFile> records(const Engine &engine)
{
    QList<FoundFile> list;
    for (int i = 0; i < engine.found.count(); ++i)
        list.append(engine.found.record(i));
    return list;
}

// A field the format writes and reads back as it is: no "*" (the field separator), no line break
// other than "\r\n" (written as "vbCrLf"), and no "vbCrLf" text of its own.
bool representable(const QString &field)
{
    const QString pairsGone = QString(field).remove(QLatin1String("\r\n"));
    return !field.contains(u'*') && !pairsGone.contains(u'\r') && !pairsGone.contains(u'\n') &&
           !field.contains(QLatin1String("vbCrLf"), Qt::CaseInsensitive);
}

bool representable(const QList<FoundFile> &list)
{
    for (const FoundFile &f : list)
        for (const QString &field : {f.Address, f.Size, f.PageAddress, f.Height, f.Width})
            if (!representable(field))
                return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString dir = FuzzEnvironment();
    const QString path = dir + QStringLiteral("/fuzz.dllist");
    {
        QFile file(path);
        require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    FuzzView view;
    Engine engine(&view);
    require(LoadDownloadList(engine, path) != ListLoad::Unreadable);
    const QList<FoundFile> read = records(engine);
    if (read.isEmpty() || !representable(read))
        return 0;
    const QString again = dir + QStringLiteral("/again.dllist");
    require(SaveDownloadList(engine.found, again));
    require(LoadDownloadList(engine, again) != ListLoad::Unreadable);
    require(records(engine) == read);
    return 0;
}
