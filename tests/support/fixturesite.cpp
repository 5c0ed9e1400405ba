/*
 * Builds the fixture web site on two HttpFixture servers. Each entry of pictures() becomes a file
 * route on site or other, with a body from PictureBody; servePages then adds the HTML pages and
 * the fault routes. Pages link across the two servers by absolute addresses taken from other.url
 * and site.url, so those links carry the ports picked when the servers started. pictureUrl and
 * sizeOf read the same static table, so a test can get the expected byte count of any picture
 * address a client asks for.
 */
#include "support/fixturesite.h"

namespace {
// Wraps a page body in a fixed head and closing tags and encodes it as UTF-8; the frameset pages
// below are written out whole instead and have no body element.
QByteArray html(const QString &body)
{
    return (QLatin1String("<html><head><title>Vantrel</title></head><body>\n") + body +
            QLatin1String("\n</body></html>\n"))
        .toUtf8();
}
} // namespace

const QList<FixtureSite::Picture> &FixtureSite::pictures()
{
    // A function-local static, built on the first call and shared by every FixtureSite; each size
    // is the exact length PictureBody gives that path.
    static const QList<Picture> all = {
        {false, QStringLiteral("/pics/a1.jpg"), 1000},        {false, QStringLiteral("/pics/root.gif"), 2000},
        {false, QStringLiteral("/pics/big1.jpg"), 50000},     {false, QStringLiteral("/gallery/g1.jpg"), 3000},
        {false, QStringLiteral("/gallery/g-big.jpg"), 70000}, {false, QStringLiteral("/gallery/deep/d1.jpg"), 4000},
        {false, QStringLiteral("/pics/f1.jpg"), 1500},        {false, QStringLiteral("/pics/f2.jpg"), 2500},
        {false, QStringLiteral("/pics/fbig.jpg"), 60000},     {false, QStringLiteral("/cdn/b1.png"), 3500},
        {false, QStringLiteral("/edge/b.gif"), 110},          {false, QStringLiteral("/edge/pic.jpg"), 120},
        {false, QStringLiteral("/edge/pic2.jpg"), 130},       {false, QStringLiteral("/edge/photo.JPG"), 140},
        {false, QStringLiteral("/big/p.jpg"), 150},           {false, QStringLiteral("/pics/lb.jpg"), 160},
        {false, QStringLiteral("/pics/lc.jpg"), 170},         {false, QStringLiteral("/faults/target.jpg"), 1234},
        {true, QStringLiteral("/ext/e1.jpg"), 1100},          {true, QStringLiteral("/ext/e2.jpg"), 1200},
        {true, QStringLiteral("/ext/e-big.jpg"), 80000},
    };
    return all;
}

QByteArray FixtureSite::PictureBody(const QString &path, qint64 size)
{
    // The path repeated: each file's bytes are its own, and a wrong file is easy to spot.
    const QByteArray unit = path.toUtf8() + ' ';
    QByteArray body;
    // Example: "/pics/a1.jpg" with size 1000 gives a 13-byte unit; 77 appends reach 1001 bytes and
    // truncate drops the last one. A size of 0 appends nothing and returns an empty body.
    body.reserve(size);
    while (body.size() < size)
        body.append(unit);
    body.truncate(size);
    return body;
}

FixtureSite::FixtureSite()
{
    for (const Picture &p : pictures())
        (p.onOther ? other : site).file(p.path, PictureBody(p.path, p.size));
    servePages();
}

QString FixtureSite::pictureUrl(const Picture &picture) const
{
    return picture.onOther ? otherUrl(picture.path) : url(picture.path);
}

qint64 FixtureSite::sizeOf(const QString &address) const
{
    // Compares whole addresses, port included, so only the exact string pictureUrl builds will
    // match; a relative path, the wrong server, or an address not in the table gives -1.
    for (const Picture &p : pictures())
        if (pictureUrl(p) == address)
            return p.size;
    return -1;
}

void FixtureSite::servePages()
{
    // The other server's absolute "/ext/" address, so the links below to e1.jpg and page.htm point
    // to a different host:port than the page itself.
    const QString ext = other.url(QStringLiteral("/ext/"));
    site.page(QStringLiteral("/index.htm"),
              html(QLatin1String("<img src=\"pics/a1.jpg\" width=120 height=90>\n"
                                 "<IMG SRC='/pics/root.gif'>\n<img src=\"") +
                   ext +
                   QLatin1String("e1.jpg\">\n<a href=\"gallery/index.htm\">Galerie</a>\n"
                                 "<a href=\"pics/big1.jpg\"><img src=\"pics/a1.jpg\"></a>\n"
                                 "<a href=\"site/frames.htm\">Rahmen</a>\n<a href='based.htm'>Basis</a>\n"
                                 "<a href=\"") +
                   ext +
                   QLatin1String("page.htm\">Partner</a>\n<a href=\"mailto:info@example.invalid\">Post</a>\n"
                                 "<a href=\"#top\">Oben</a>")));
    site.page(QStringLiteral("/gallery/index.htm"),
              html(QStringLiteral("<img src=\"g1.jpg\" height=\"60\" width=\"80\">\n<img src=\"../pics/a1.jpg\">\n"
                                  "<a href=\"deep/page.htm\">Tiefer</a>\n<a href=\"../index.htm\">Start</a>\n"
                                  "<a href=\"g-big.jpg\">Gross</a>\n<a href=\"nothere.htm\">Weg</a>")));
    site.page(QStringLiteral("/gallery/deep/page.htm"),
              html(QStringLiteral("<img src=\"d1.jpg\">\n<a href=\"../../index.htm\">Start</a>")));
    site.page(QStringLiteral("/site/frames.htm"),
              QByteArrayLiteral("<html><frameset cols=\"50%,50%\">\n<frame src=\"fleft.htm\">\n"
                                "<frame src='fright.htm'>\n</frameset></html>\n"));
    site.page(QStringLiteral("/fleft.htm"),
              html(QStringLiteral("<img src=\"pics/f1.jpg\">\n<a href=\"pics/fbig.jpg\">Gross</a>\n"
                                  "<a href=\"gallery/index.htm\">Galerie</a>")));
    site.page(QStringLiteral("/fright.htm"), html(QStringLiteral("<image src=\"pics/f2.jpg\">")));
    // The base element names site's /cdn/ by full address, so b1.png resolves to /cdn/b1.png,
    // which pictures() serves.
    site.page(QStringLiteral("/based.htm"), html(QLatin1String("<base href=\"") + site.url(QStringLiteral("/cdn/")) +
                                                 QLatin1String("\">\n<img src='b1.png'>")));
    other.page(QStringLiteral("/ext/page.htm"),
               html(QStringLiteral("<img src=\"e2.jpg\">\n<a href=\"e-big.jpg\">Gross</a>")));
    // Only b.gif, pic.jpg, pic2.jpg, photo.JPG and ../big/p.jpg have files in pictures(); the
    // query, fragment, "/a.gi" and ftp sources have no route on this server.
    site.page(QStringLiteral("/edge/page.htm"),
              html(QStringLiteral("<img src=b.gif>\n<img src='pic.jpg' height='50'>\n"
                                  "<img src='pic2.jpg' width = '40'>\n<img src='x.gif?v=1'>\n"
                                  "<img src='a#b.jpg'>\n<img src='/a.gi'>\n<img src=\"ftp://host/f.jpg\">\n"
                                  "<a href='photo.JPG'>Foto</a>\n<a href='../big/p.jpg'>Gross</a>")));
    site.page(QStringLiteral("/nest/outer.htm"),
              QByteArrayLiteral("<frameset rows=\"*,*\">\n<frame src=\"nestinner.htm\">\n"
                                "<frame src=\"nestb.htm\">\n</frameset>\n"));
    site.page(QStringLiteral("/nestinner.htm"),
              QByteArrayLiteral("<frameset rows=\"*\">\n<frame src=\"nestc.htm\">\n</frameset>\n"));
    site.page(QStringLiteral("/nestb.htm"), html(QStringLiteral("<a href=\"linked-b.htm\">B</a>")));
    site.page(QStringLiteral("/nestc.htm"), html(QStringLiteral("<a href=\"linked-c.htm\">C</a>")));
    site.page(QStringLiteral("/linked-b.htm"), html(QStringLiteral("<img src=\"pics/lb.jpg\">")));
    site.page(QStringLiteral("/linked-c.htm"), html(QStringLiteral("<img src=\"pics/lc.jpg\">")));
    // Each picture named here gets a route below that answers a size probe badly in its own way;
    // target.jpg is the only real file among them.
    site.page(QStringLiteral("/faults/index.htm"),
              html(QStringLiteral("<img src=\"missing.jpg\">\n<img src=\"gone.jpg\">\n<img src=\"nolength.jpg\">\n"
                                  "<img src=\"moved.jpg\">\n<img src=\"hang.jpg\">")));
    // Without a length the 404 goes out chunked with no Content-Length; with it, the eight-byte
    // text is sent with a length.
    site.notFound(QStringLiteral("/faults/missing.jpg"), false);
    site.notFound(QStringLiteral("/faults/gone.jpg"), true);
    site.withoutContentLength(QStringLiteral("/faults/nolength.jpg"), QByteArrayLiteral("no length here"));
    // The target is a pictures() file of 1234 bytes, so a client that follows the redirect gets a
    // known size.
    site.redirect(QStringLiteral("/faults/moved.jpg"), QStringLiteral("/faults/target.jpg"));
    site.hang(QStringLiteral("/faults/hang.jpg"));
    site.hang(QStringLiteral("/faults/stuck.htm"));
}
