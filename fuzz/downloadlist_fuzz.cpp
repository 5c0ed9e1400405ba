// The download-list reader on any file: it never fails on what it reads, and every list, the one
// it has read and one whose fields are any texts at all, is written and read back unchanged, row
// for row and field for field.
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

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    require(file.write(bytes) == bytes.size());
}

// Saved and loaded again, the list is the same.
void requireRoundTrip(const Engine &engine, const QString &dir)
{
    const QList<FoundFile> before = records(engine);
    const QString path = dir + QStringLiteral("/again.dllist");
    require(SaveDownloadList(engine.found, path));
    FuzzView view;
    Engine again(&view);
    require(LoadDownloadList(again, path) != ListLoad::Unreadable);
    require(records(again) == before);
}

// The input as the fields of a list, five texts to a row.
void makeRows(Engine &engine, FuzzInput input)
{
    const QStringList texts = input.texts();
    for (qsizetype i = 0; i + 4 < texts.size(); i += 5) {
        const FoundFile file{texts.at(i), texts.at(i + 1), texts.at(i + 2), texts.at(i + 3), texts.at(i + 4)};
        engine.found.appendRow(file, file.Address, true);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString dir = FuzzEnvironment();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    FuzzView view;

    const QString path = dir + QStringLiteral("/fuzz.dllist");
    writeFile(path, bytes);
    Engine read(&view);
    require(LoadDownloadList(read, path) != ListLoad::Unreadable);
    requireRoundTrip(read, dir);

    Engine made(&view);
    makeRows(made, FuzzInput(data, size));
    requireRoundTrip(made, dir);
    return 0;
}
