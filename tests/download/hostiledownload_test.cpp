/*
 * Downloads from every fault case in the shared table, each served by FaultServer. A file lands in
 * out only when the case says the transfer completes, and then it holds exactly FaultBody. SetUp
 * switches off notification and the same-name setting and shortens the slow-transfer window to the
 * table's value; TearDown restores the window. A second test sends an address that contains a NUL.
 */
#include "download/downloaddriver.h"
#include "downloadfixture.h"
#include "support/faulttable.h"

namespace {
class HostileDownload : public DownloadTest, public ::testing::WithParamInterface<FaultCase>
{
protected:
    void SetUp() override
    {
        DownloadTest::SetUp();
        Key::Notify.save(0);
        Key::SameName.save(0);
        // A global limit, so TearDown puts it back to 60000.
        Limits::SlowTransferWindowMs = FaultSpeedWindowMs;
    }
    void TearDown() override
    {
        Limits::SlowTransferWindowMs = 60000;
        DownloadTest::TearDown();
    }

    void addAddress(const QString &address)
    {
        const FoundFile file{address, url(QStringLiteral("/page.html")), QStringLiteral("10"), QStringLiteral("?"),
                             QStringLiteral("?")};
        engine.found.appendRow(file, file.Address, true);
    }
};

// Whatever the server does, only a whole file is saved.
TEST_P(HostileDownload, OnlyAWholeFileIsSaved)
{
    const FaultCase &c = GetParam();
    FaultServer faults({c.route});
    const QString name = QLatin1String(c.route.name);
    // Some cases run several times; each run starts without the file and with one fresh row.
    for (int run = 0; run < c.runs; ++run) {
        SCOPED_TRACE(run);
        QFile::remove(out + u'/' + name);
        addAddress(faults.url(name));
        DownloadSelected(engine);
        if (c.complete) {
            EXPECT_EQ(filesBelow(out), QStringList{name});
            EXPECT_EQ(contents(out + u'/' + name), FaultBody);
        } else {
            EXPECT_EQ(filesBelow(out), QStringList());
        }
        // Empties the list so the next run downloads this single address again.
        engine.found.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Hostile, HostileDownload, ::testing::ValuesIn(FaultCases()), FaultCaseName);

class HostileNames : public DownloadTest
{
};

// A NUL in the address would end the name at "evil.sh": the file keeps its whole name, the NUL made
// harmless.
TEST_F(HostileNames, ANulInTheAddressNeverShortensTheSavedName)
{
    Key::Notify.save(0);
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: 10\r\n\r\n";
    FaultServer faults({{"f/ok/evil.sh%00.jpg", head, FaultBody}});
    // The NUL is a QChar inside the address; the server's route spells it %00.
    const QString address = faults.url(QStringLiteral("f/ok/evil.sh")) + QChar(0) + QStringLiteral(".jpg");
    const FoundFile file{address, url(QStringLiteral("/page.html")), QStringLiteral("10"), QStringLiteral("?"),
                         QStringLiteral("?")};
    engine.found.appendRow(file, file.Address, true);
    DownloadSelected(engine);
    // Saved with the NUL turned into an underscore and the .jpg ending kept.
    EXPECT_EQ(filesBelow(out), QStringList{QStringLiteral("evil.sh_.jpg")});
}
} // namespace
