// The browsers' bookmark walks. The first byte chooses: the rest as the text of a Chromium Bookmarks
// file; or rows of Firefox's moz_bookmarks made from the input (each text a row: its first three
// characters give the id, the parent and the type and identifier, the rest the title and, after a
// "\x02", the address), walked as places.sqlite gives them or nested as a Chromium file, so that
// circles, missing parents, repeated ids and any depth come up. Every walk lists each bookmark of
// the input at most once, so it ends in time with the input, in rows whose room grows with the
// input alone, and only plain http and https addresses.
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <cstdlib>

#include "lists/bookmarks.h"
#include "platform/windowinfo.h"
#include "support/fuzzenv.h"

namespace {
void require(bool holds)
{
    if (!holds)
        std::abort();
}

constexpr const char *Guids[] = {"menu________", "toolbar_____", "unfiled_____", "mobile______", "", "other"};

QList<PlaceRow> rowsOf(FuzzInput &input)
{
    QList<PlaceRow> rows;
    for (const QString &text : input.texts()) {
        const auto at = [&](qsizetype i) {
            return i < text.size() ? int(text.at(i).unicode()) : 0;
        };
        const QString rest = text.mid(3);
        const int flags = at(2);
        rows.append({at(0), flags % 4, at(1), QLatin1String(Guids[flags / 4 % std::size(Guids)]),
                     rest.section(u'\x02', 0, 0), rest.section(u'\x02', 1)});
    }
    return rows;
}

// The rows as a Chromium file: those whose parent is 0 in its bookmark bar, each folder placed once
// and no deeper than a file can nest, so the file is a tree however the rows link.
class ChromiumFile
{
public:
    explicit ChromiumFile(const QList<PlaceRow> &rows) : m_rows(rows)
    {
        for (qsizetype i = 0; i < rows.size(); ++i)
            m_children[rows.at(i).parent].append(i);
    }

    QByteArray json()
    {
        const QJsonObject bar{{QStringLiteral("name"), QStringLiteral("Leiste")},
                              {QStringLiteral("children"), children(0, 0)}};
        const QJsonObject roots{{QStringLiteral("bookmark_bar"), bar}};
        return QJsonDocument(QJsonObject{{QStringLiteral("roots"), roots}}).toJson(QJsonDocument::Compact);
    }

private:
    // Well past the walk's own bound, within the nesting the JSON reader takes.
    static constexpr int MaxDepth = 300;

    QJsonArray children(int parent, int depth)
    {
        QJsonArray out;
        m_placed.insert(parent);
        for (qsizetype i : m_children.value(parent)) {
            const PlaceRow &row = m_rows.at(i);
            const bool folder = row.type == 2;
            if (folder && (m_placed.contains(row.id) || depth >= MaxDepth))
                continue;
            QJsonObject node{{QStringLiteral("name"), row.title},
                             {QStringLiteral("type"), folder ? QStringLiteral("folder") : QStringLiteral("url")},
                             {QStringLiteral("url"), row.url}};
            if (folder)
                node.insert(QStringLiteral("children"), children(row.id, depth + 1));
            out.append(node);
        }
        return out;
    }

    const QList<PlaceRow> &m_rows;
    QHash<int, QList<qsizetype>> m_children;
    QSet<int> m_placed;
};

// The nodes of a JSON text that can be bookmarks: objects of type "url", wherever they are.
qsizetype urlNodes(const QByteArray &json)
{
    qsizetype count = 0;
    QList<QJsonValue> open{QJsonDocument::fromJson(json).object()};
    while (!open.isEmpty()) {
        const QJsonValue v = open.takeLast();
        if (v.isArray())
            for (const QJsonValue &child : v.toArray())
                open.append(child);
        if (!v.isObject())
            continue;
        const QJsonObject o = v.toObject();
        count += o.value(QLatin1String("type")).toString() == QLatin1String("url");
        for (const QJsonValue &child : o)
            open.append(child);
    }
    return count;
}

// The rows of the bookmarks take room in proportion to the input, however deep their folders.
constexpr qsizetype RoomPerInputByte = 128;

void checkBookmarks(const QList<Bookmark> &found, qsizetype bookmarks, size_t inputSize)
{
    require(found.size() <= bookmarks);
    qsizetype room = 0;
    for (const Bookmark &b : found)
        room += b.row.size() + b.address.size();
    require(room <= RoomPerInputByte * qsizetype(inputSize));
    for (const Bookmark &b : found) {
        require(b.address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
                b.address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive));
        require(IsPlainAddress(b.address));
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzEnvironment();
    FuzzInput input(data, size);
    const int mode = input.byte() % 3;
    if (mode == 0) {
        const QByteArray json(reinterpret_cast<const char *>(data) + 1, size > 0 ? qsizetype(size - 1) : 0);
        checkBookmarks(ChromiumBookmarkTree(json, QStringLiteral("Chromium")), urlNodes(json), size);
        return 0;
    }
    const QList<PlaceRow> rows = rowsOf(input);
    if (mode == 1) {
        // A repeated id makes its last row's place the child of every parent its rows name.
        checkBookmarks(FirefoxPlacesBookmarks(rows), rows.size(), size);
    } else {
        const QByteArray json = ChromiumFile(rows).json();
        checkBookmarks(ChromiumBookmarkTree(json, QStringLiteral("Chromium")), urlNodes(json), size);
    }
    return 0;
}
