/*
 * Tests writing and reading the found-files list file. SaveDownloadList writes each row of
 * engine.found as one CRLF-ended line of five star-separated fields, and LoadDownloadList reads
 * such a file back into an engine. The fixture gives each test an app directory, a recording view,
 * an engine bound to that view and a scratch directory. add() fills the list and records() reads
 * it back for comparison. The tests cover round trips, escaping of line breaks and stars,
 * malformed and differently encoded files, progress on large files, and failed reads and writes.
 */
#include "lists/downloadlistfile.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "support/qtprinters.h"
#include "support/recordingview.h"
#include "support/testappdir.h"

using namespace Qt::StringLiterals;

namespace {
class DownloadListFile : public ::testing::Test
{
protected:
    TestAppDir app;
    RecordingView view;
    Engine engine{&view};
    QTemporaryDir dir;

    QString path(const char *name = "liste.dllist") const { return dir.path() + u'/' + QLatin1String(name); }
    void writeFile(const QByteArray &bytes, const char *name = "liste.dllist")
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray readFile() const
    {
        QFile file(path());
        // A missing file reads as "<missing>", which equals no expected content.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // The row's shown text is its address.
    void add(const FoundFile &file, bool selected = true) { engine.found.appendRow(file, file.Address, selected); }
    QList<FoundFile> records() const
    {
        QList<FoundFile> list;
        for (int i = 0; i < engine.found.count(); ++i)
            list.append(engine.found.record(i));
        return list;
    }
};

const FoundFile First{u"http://h/a.jpg"_s, u"http://h/seite.htm"_s, u"1234"_s, u"90"_s, u"120"_s};
const FoundFile HeaderSized{u"http://h/b.jpg"_s, u"http://h/seite.htm"_s,
                            u"HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\n"_s, u"unbekannt"_s, u"unbekannt"_s};

TEST_F(DownloadListFile, TwoRowsWithATwoLineHeaderMakeTwoLinesAndComeBackWhole)
{
    add(First);
    // Saved unselected, yet the loaded list counts two selected rows, because loading selects
    // every row.
    add(HeaderSized, false);
    ASSERT_TRUE(SaveDownloadList(engine.found, path()));
    // The file's field order is address, then the record's third member, then its second, fourth
    // and fifth. First's size "1234" therefore precedes its page. A CRLF inside a field is written
    // as the text vbCrLf.
    EXPECT_EQ(readFile(), "http://h/a.jpg*1234*http://h/seite.htm*90*120\r\n"
                          "http://h/b.jpg*HTTP/1.1 200 OKvbCrLfContent-Type: image/jpegvbCrLf*http://h/seite.htm*"
                          "unbekannt*unbekannt\r\n");

    Engine fresh(&view);
    EXPECT_EQ(LoadDownloadList(fresh, path()), ListLoad::Complete);
    ASSERT_EQ(fresh.found.count(), 2);
    EXPECT_EQ(fresh.found.record(0), First);
    EXPECT_EQ(fresh.found.record(1), HeaderSized);
    EXPECT_EQ(fresh.found.selectedCount(), 2);
    EXPECT_FALSE(fresh.flags.ListLoading);
}

// Whatever a field holds, the list comes back row for row and field for field, and every line of
// the file still holds exactly five fields and no line break of its own, so readers that know only
// the "vbCrLf" form lose nothing either.
TEST_F(DownloadListFile, EveryFieldComesBackAsItWasSaved)
{
    // Fields mix bare CR and LF, stars, the literal text vbCrLf, look-alikes of escape forms and
    // byte-order marks. All must survive the save and load unchanged.
    const QList<FoundFile> rows{
        {u"http://h/a\nb.jpg"_s, u"http://h/\r"_s, u"HTTP/1.1 200 OK\rServer: x\r\n\n"_s, u"\r\r\n\n\r"_s, u"\n"_s},
        {u"http://h/x*y.jpg"_s, u"http://h/*"_s, u"Access-Control-Allow-Origin: *\r\n"_s, u"vbCrLf"_s, u"*"_s},
        {u"Chr(13)Chr(10)Chr(42)"_s, u"vbCrLvbCrLf"_s, u"Chr(1Chr(118)Chr(67)"_s, u"\rLf"_s, u"vbCr\nvbLf"_s},
        {u"\uFEFFhttp://h/bom.jpg"_s, u"\u00e4\uFEFF"_s, {}, {}, {}},
        First,
    };
    for (const FoundFile &row : rows)
        add(row, false);
    ASSERT_TRUE(SaveDownloadList(engine.found, path()));

    const QByteArray file = readFile();
    ASSERT_TRUE(file.endsWith("\r\n"));
    // After the final CRLF is dropped, splitting on LF must give one line per row. Each line needs
    // exactly four stars and no CR except its ending.
    const QList<QByteArray> lines = file.chopped(2).split('\n');
    ASSERT_EQ(lines.size(), rows.size());
    for (const QByteArray &line : lines) {
        SCOPED_TRACE(line.toStdString());
        EXPECT_EQ(line.count('*'), 4);
        EXPECT_EQ(line.chopped(line.endsWith('\r') ? 1 : 0).count('\r'), 0);
    }

    Engine fresh(&view);
    EXPECT_EQ(LoadDownloadList(fresh, path()), ListLoad::Complete);
    QList<FoundFile> loaded;
    for (int i = 0; i < fresh.found.count(); ++i)
        loaded.append(fresh.found.record(i));
    EXPECT_EQ(loaded, rows);
}

TEST_F(DownloadListFile, TheEdgesOfTheFormat)
{
    const struct {
        const char *name;
        QByteArray file;
        ListLoad result;
        QList<FoundFile> rows;
    } cases[] = {
        {"the empty list's single empty line", "\r\n", ListLoad::Stopped, {}},
        {"an empty file", "", ListLoad::Complete, {}},
        {"a field holding the text vbCrLf",
         "a*1*p*vbCrLf*w\r\n",
         ListLoad::Complete,
         {{u"a"_s, u"p"_s, u"1"_s, u"\r\n"_s, u"w"_s}}},
        {"a star inside an address moves its parts on",
         "http://h/x*y.jpg*1*p*h*w\r\n",
         ListLoad::Complete,
         {{u"http://h/x"_s, u"1"_s, u"y.jpg"_s, u"p"_s, u"h"_s}}},
        {"a short line stops the load after its own row",
         "a*1*p*h*w\r\nb*2*q\r\nc*3*r*h*w\r\n",
         ListLoad::Stopped,
         {{u"a"_s, u"p"_s, u"1"_s, u"h"_s, u"w"_s}, {u"b"_s, u"q"_s, u"2"_s, {}, {}}}},
        {"an empty line in the middle stops without a row",
         "a*1*p*h*w\r\n\r\nc*3*r*h*w\r\n",
         ListLoad::Stopped,
         {{u"a"_s, u"p"_s, u"1"_s, u"h"_s, u"w"_s}}},
        {"a list made by hand with plain line feeds",
         "a*1*p*h*w\nb*2*q*h*w\n",
         ListLoad::Complete,
         {{u"a"_s, u"p"_s, u"1"_s, u"h"_s, u"w"_s}, {u"b"_s, u"q"_s, u"2"_s, u"h"_s, u"w"_s}}},
        {"a list in UTF-16 with its byte-order mark",
         QStringEncoder(QStringConverter::Utf16LE, QStringEncoder::Flag::WriteBom).encode(u"a*1*p*h*w\r\n"),
         ListLoad::Complete,
         {{u"a"_s, u"p"_s, u"1"_s, u"h"_s, u"w"_s}}},
        {"a last line without its line break",
         "a*1*p*h*w",
         ListLoad::Complete,
         {{u"a"_s, u"p"_s, u"1"_s, u"h"_s, u"w"_s}}},
        {"a list written on Windows in its code page",
         "http://h/\xe4.jpg*1*p*h*w\r\n",
         ListLoad::Complete,
         {{u"http://h/\u00e4.jpg"_s, u"p"_s, u"1"_s, u"h"_s, u"w"_s}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        engine.found.clear();
        add(First);
        writeFile(c.file);
        EXPECT_EQ(LoadDownloadList(engine, path()), c.result);
        EXPECT_EQ(records(), c.rows);
        // After any load, each row shows its full address and every row is selected.
        for (int i = 0; i < engine.found.count(); ++i)
            EXPECT_EQ(engine.found.rowText(i), engine.found.record(i).Address);
        EXPECT_EQ(engine.found.selectedCount(), engine.found.count());
    }
}

// A list of more than one block: the rows come into the list while the file is still being read,
// and the progress heard rises to 100.
TEST_F(DownloadListFile, ALargeListShowsItsRowsAndProgressWhileItLoads)
{
    QByteArray bytes;
    // 60000 lines are enough to span more than one read block, so progress is reported several
    // times while the file loads.
    for (int i = 0; i < 60000; ++i)
        bytes += "http://h/" + QByteArray::number(i) + ".jpg*1*p*h*w\r\n";
    writeFile(bytes);
    QList<int> percents;
    QList<int> rowsThen;
    // Records each reported percentage together with how many rows were already in the list at
    // that moment.
    const auto progress = [&](int percent) {
        percents.append(percent);
        rowsThen.append(engine.found.count());
    };
    EXPECT_EQ(LoadDownloadList(engine, path(), progress), ListLoad::Complete);
    EXPECT_EQ(engine.found.count(), 60000);
    EXPECT_EQ(engine.found.selectedCount(), 60000);
    EXPECT_EQ(engine.found.record(59999).Address, u"http://h/59999.jpg"_s);
    ASSERT_GE(percents.size(), 3);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(percents.last(), 100);
    // At least one report saw some rows but not all, so rows appear while the file is still being
    // read.
    EXPECT_TRUE(std::any_of(rowsThen.begin(), rowsThen.end(), [](int rows) { return rows > 0 && rows < 60000; }));
}

TEST_F(DownloadListFile, AnEmptyListIsOneEmptyLine)
{
    ASSERT_TRUE(SaveDownloadList(engine.found, path()));
    // The empty list's file is a single CRLF. The edge-case test shows that loading such a file
    // stops with no rows.
    EXPECT_EQ(readFile(), "\r\n");
}

TEST_F(DownloadListFile, RowsShowTheFullAddressWhateverTheDisplayOption)
{
    writeFile("http://h/dir/a.jpg*1*p*h*w\r\n");
    add(First);
    // Switches the row display option before the load. A loaded row must still show its full
    // address.
    engine.found.rewriteRows(1);
    LoadDownloadList(engine, path());
    EXPECT_EQ(engine.found.rowText(0), u"http://h/dir/a.jpg"_s);
}

TEST_F(DownloadListFile, AFileThatCannotBeReadLeavesTheListAsItWas)
{
    add(First);
    EXPECT_EQ(LoadDownloadList(engine, path("fehlt.dllist")), ListLoad::Unreadable);
    // An unreadable file leaves the existing row in place, unlike a readable file, which replaces
    // the list.
    EXPECT_EQ(records(), QList<FoundFile>{First});
}

TEST_F(DownloadListFile, AFailingSaveKeepsThePreviousFile)
{
    writeFile("alt\r\n");
    add(First);
    // Without write permission on the directory, no new file can be created there. Permissions are
    // restored before any check so the scratch directory can be removed. A user who can still
    // write, such as root, skips the test.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    const bool saved = SaveDownloadList(engine.found, path());
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (saved)
        GTEST_SKIP() << "this user writes into read-only directories";
    EXPECT_EQ(readFile(), "alt\r\n");
}

TEST_F(DownloadListFile, ASaveThatCannotWriteSaysSo)
{
    add(First);
    // Saving into a missing folder fails and does not create the folder.
    EXPECT_FALSE(SaveDownloadList(engine.found, dir.path() + u"/fehlt/liste.dllist"_s));
    EXPECT_FALSE(QFile::exists(dir.path() + u"/fehlt"_s));
}
} // namespace
