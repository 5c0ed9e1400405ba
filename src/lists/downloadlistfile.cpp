#include "lists/downloadlistfile.h"

#include "core/eventwait.h"
#include "core/textfile.h"
#include "engine/engine.h"
#include "engine/foundlistmodel.h"

namespace {
const QLatin1String LineBreak("\r\n");
const QLatin1String EscapedLineBreak("vbCrLf");
constexpr int FieldCount = 5;

QString escaped(const QString &field)
{
    QString out = field;
    return out.replace(LineBreak, EscapedLineBreak);
}

// The fields in file order: Address, Size, PageAddress, Height, Width; missing ones stay empty.
FoundFile recordOf(const QStringList &fields)
{
    FoundFile file;
    QString *const order[FieldCount] = {&file.Address, &file.Size, &file.PageAddress, &file.Height, &file.Width};
    for (int i = 0; i < FieldCount && i < fields.size(); ++i)
        *order[i] = fields.at(i);
    return file;
}

// One line of the file; false when the line ends the load.
bool loadLine(FoundListModel &found, const QString &line)
{
    const QStringList fields = DownloadListFields(line);
    if (fields.isEmpty())
        return false;
    const FoundFile file = recordOf(fields);
    found.appendRow(file, file.Address, true);
    return fields.size() >= FieldCount;
}
} // namespace

QString DownloadListLine(const FoundFile &file)
{
    const QStringList fields{escaped(file.Address), escaped(file.Size), escaped(file.PageAddress), escaped(file.Height),
                             escaped(file.Width)};
    return fields.join(u'*') + LineBreak;
}

QString FormatDownloadList(const FoundListModel &list)
{
    if (list.count() == 0)
        return LineBreak;
    QString text;
    for (int i = 0; i < list.count(); ++i) {
        YieldEventsThrottled();
        text += DownloadListLine(list.record(i));
    }
    return text;
}

QStringList DownloadListFields(const QString &line)
{
    if (line.isEmpty())
        return {};
    QStringList fields = line.split(u'*');
    for (QString &field : fields)
        field.replace(EscapedLineBreak, LineBreak);
    return fields;
}

bool SaveDownloadList(const FoundListModel &list, const QString &path)
{
    return WriteTextFileAtomically(path, FormatDownloadList(list));
}

ListLoad LoadDownloadList(Engine &engine, const QString &path)
{
    // Read before the list is touched, so that a file that cannot be read loses nothing.
    QString text;
    if (!ReadTextFile(path, &text))
        return ListLoad::Unreadable;
    // Keeps the selection handler from fetching previews while the rows come in.
    engine.flags.ListLoading = true;
    engine.found.clear();
    ListLoad result = ListLoad::Complete;
    for (const QString &line : SplitLines(text)) {
        YieldEventsThrottled();
        if (!loadLine(engine.found, line)) {
            result = ListLoad::Stopped;
            break;
        }
    }
    engine.flags.ListLoading = false;
    return result;
}
