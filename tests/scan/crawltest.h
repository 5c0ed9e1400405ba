#pragma once

#include <QStringList>
#include <QTemporaryDir>

#include "scan/scandriver.h"
#include "scantest.h"
#include "support/fixturesite.h"

// Holds the site so that it outlives the engine: the engine's connections close before the servers
// stop, and no server thread waits out a kept-alive connection.
struct FixtureSiteHolder {
    FixtureSite web;
};

// Scans of the fixture site through the scan button, as the user starts them.
class CrawlTest : protected FixtureSiteHolder, public ScanTest
{
protected:
    CrawlTest() { engine.OutputDir = downloads.path(); }

    // level is the link level the user chooses (0 = the start page only).
    void scan(const QString &addresses, int level, bool levelOnly = false, bool serverOnly = false)
    {
        view.texts[Control::txtURL] = addresses;
        view.values[Control::scrLevel] = -(level + 1);
        view.checked[Control::chkLevelOnly] = levelOnly;
        view.checked[Control::chkServerOnly] = serverOnly;
        ScanButtonClicked(engine);
    }

    QStringList foundAddresses() const
    {
        QStringList addresses;
        for (int i = 0; i < engine.found.count(); ++i)
            addresses.append(engine.found.record(i).Address);
        return addresses;
    }

    // "site:/path" and "other:/path" as addresses of the two servers.
    QStringList addresses(const QStringList &places) const
    {
        QStringList out;
        for (const QString &place : places)
            out.append(place.startsWith(QLatin1String("other:")) ? web.otherUrl(place.mid(6)) : web.url(place.mid(5)));
        return out;
    }

    // The fixture logs a request just after its answer went out; gives it that moment.
    static int loggedHits(const HttpFixture &server, const QString &path, int expected)
    {
        HttpFixture::waitUntil([&] { return server.hits(path) >= expected; }, 2000);
        return server.hits(path);
    }

    QTemporaryDir downloads;
};
