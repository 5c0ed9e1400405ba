#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "support/httpfixture.h"

// A small web site on two fixture servers, for scan, download and front-end tests. Both listen on
// 127.0.0.1 with their own ports, so their host names ("127.0.0.1:PORT") differ: "other" stands for
// a foreign server.
//
// site  /index.htm              start page: pictures pics/a1.jpg (width 120, height 90),
//                               /pics/root.gif and other's /ext/e1.jpg; links to gallery/index.htm,
//                               pics/big1.jpg (a file, around a second a1.jpg), site/frames.htm,
//                               based.htm, other's /ext/page.htm, a mail address and an anchor
// site  /gallery/index.htm      pictures g1.jpg (width 80, height 60) and ../pics/a1.jpg; links to
//                               deep/page.htm, ../index.htm, g-big.jpg and nothere.htm (404)
// site  /gallery/deep/page.htm  picture d1.jpg; link to ../../index.htm
// site  /site/frames.htm        frameset of fleft.htm and fright.htm, which live at the server's root
// site  /fleft.htm              picture pics/f1.jpg; links to pics/fbig.jpg and gallery/index.htm
// site  /fright.htm             an "<image" tag for pics/f2.jpg
// site  /based.htm              base address site's /cdn/, picture b1.png
// other /ext/page.htm           picture e2.jpg; link to e-big.jpg
// site  /edge/page.htm          tags at the edges of the rules (see the page)
// site  /nest/outer.htm         frameset of /nestinner.htm (itself a frameset of /nestc.htm) and
//                               /nestb.htm; nestb and nestc link to linked-b.htm and linked-c.htm,
//                               which show pics/lb.jpg and pics/lc.jpg
// site  /faults/index.htm       pictures whose size probes go wrong: missing.jpg (404 without
//                               length), gone.jpg (404 with length 8), nolength.jpg (200 without
//                               length), moved.jpg (redirect to target.jpg) and hang.jpg (no answer)
// site  /faults/stuck.htm       a page that never answers
class FixtureSite
{
public:
    FixtureSite();

    struct Picture {
        bool onOther;
        QString path;
        qint64 size;
    };
    // Every picture file of both servers with its size; bodies come from PictureBody.
    static const QList<Picture> &pictures();
    static QByteArray PictureBody(const QString &path, qint64 size);

    // "http://127.0.0.1:PORT" + path on the site's or the other server.
    QString url(const QString &path) const { return site.url(path); }
    QString otherUrl(const QString &path) const { return other.url(path); }
    // The address of a picture of pictures(), or of a path on the site.
    QString pictureUrl(const Picture &picture) const;
    qint64 sizeOf(const QString &address) const;

    HttpFixture site;
    HttpFixture other;

private:
    void servePages();
};
