#include "lists/downloadlistfile.h"

#include <QSaveFile>
#include <algorithm>
#include <climits>

#include "core/eventwait.h"
#include "core/textfile.h"
#include "engine/engine.h"
#include "engine/foundlistmodel.h"
#include "lists/listfieldcoding.h"

namespace {
const QLatin1String LineBreak("\r\n");
constexpr int FieldCount = 5;
// Rows go into the list in batches of this many.
constexpr qsizetype RowBatch = 4096;

// Gives every line of the file for a list, yielding to the window system between records.
template <typename Sink>
void forEachLine(const FoundListModel &list, Sink &&sink, const std::function<FoundFile(FoundFile)> &shown = {})
{
    if (list.count() == 0)
        sink(QString(LineBreak));
    for (int i = 0; i < list.count(); ++i) {
        YieldEventsThrottled();
        sink(DownloadListLine(shown ? shown(list.record(i)) : list.record(i)));
    }
}

// Builds the records of the lines read and hands them to the list in batches. Rows next to each
// other mostly share their page, their unknown height and width and often their size text: such a
// field shares the text of the row before, so a list of a million rows holds it only once.
class RecordBuilder
{
public:
    explicit RecordBuilder(FoundListModel &found) : m_found(found) { m_batch.reserve(RowBatch); }
    ~RecordBuilder() { flush(); }

    // False when the line ends the load: an empty one adds no row, a short one its own row first.
    bool add(QStringView line)
    {
        if (line.isEmpty())
            return false;
        // A coded form holds no "*", so a line without one has none in any of its fields.
        const bool coded = HoldsCodedForm(line);
        FoundFile file;
        QString *const order[FieldCount] = {&file.Address, &file.Size, &file.PageAddress, &file.Height, &file.Width};
        qsizetype field = 0;
        for (QStringView text : line.tokenize(u'*')) {
            if (field < FieldCount)
                *order[field] = shared(field, text, coded);
            ++field;
        }
        m_batch.append(file);
        if (m_batch.size() >= RowBatch)
            flush();
        return field >= FieldCount;
    }
    void flush()
    {
        m_found.appendAddressRows(m_batch, true);
        m_batch.clear();
    }

private:
    QString shared(qsizetype field, QStringView text, bool coded)
    {
        QString &previous = m_previous[field];
        if (coded) {
            QString plain = DecodeListField(text);
            if (plain != previous)
                previous = std::move(plain);
        } else if (text != previous) {
            previous = text.toString();
        }
        return previous;
    }

    FoundListModel &m_found;
    QList<FoundFile> m_batch;
    QString m_previous[FieldCount];
};

// The rows a file will give, judged by the lines read so far, with a tenth to spare.
int expectedRows(qint64 fileSize, qint64 rows, qint64 characters)
{
    return int(std::min<qint64>(fileSize * rows * 11 / (std::max<qint64>(characters, 1) * 10), INT_MAX));
}

// Reads the lines into the list until one ends the load.
ListLoad readRecords(TextLineReader &reader, FoundListModel &found)
{
    RecordBuilder records(found);
    QStringView line;
    qint64 rows = 0;
    qint64 characters = 0;
    while (reader.readLine(&line)) {
        YieldEventsThrottled();
        characters += line.size() + LineBreak.size();
        // Once the first rows show how long a line is, the list makes room for the whole file.
        if (++rows == RowBatch)
            found.reserveRows(expectedRows(reader.size(), rows, characters));
        if (!records.add(line))
            return ListLoad::Stopped;
    }
    return ListLoad::Complete;
}
} // namespace

QString DownloadListLine(const FoundFile &file)
{
    const QStringList fields{EncodeListField(file.Address), EncodeListField(file.Size),
                             EncodeListField(file.PageAddress), EncodeListField(file.Height),
                             EncodeListField(file.Width)};
    return fields.join(u'*') + LineBreak;
}

QString FormatDownloadList(const FoundListModel &list)
{
    QString text;
    forEachLine(list, [&text](const QString &line) { text += line; });
    return text;
}

bool SaveDownloadList(const FoundListModel &list, const QString &path)
{
    // Written as it is made, so that a list of a million rows is never held twice over in memory.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    WriteDownloadList(list, file);
    return file.commit();
}

bool WriteDownloadList(const FoundListModel &list, QIODevice &out, const std::function<FoundFile(FoundFile)> &shown)
{
    bool written = true;
    QByteArray block;
    const auto flush = [&] {
        written = out.write(block) == block.size() && written;
        block.clear();
    };
    forEachLine(
        list,
        [&](const QString &line) {
            block += line.toUtf8();
            if (block.size() >= (1 << 20))
                flush();
        },
        shown);
    flush();
    return written;
}

ListLoad LoadDownloadList(Engine &engine, const QString &path, const std::function<void(int)> &progress)
{
    TextLineReader reader;
    int shown = -1;
    reader.onBlockRead([&] {
        const int percent = int(reader.progress() * 100);
        if (progress && percent != shown)
            progress(shown = percent);
        YieldEventsThrottled();
    });
    // Opened before the list is touched, so that a file that cannot be read loses nothing.
    if (!reader.open(path))
        return ListLoad::Unreadable;
    // Keeps the selection handler from fetching previews while the rows come in.
    engine.flags.ListLoading = true;
    engine.found.clear();
    const ListLoad result = readRecords(reader, engine.found);
    engine.flags.ListLoading = false;
    return result;
}
