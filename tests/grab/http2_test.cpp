#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include "grabrun.h"
#include "support/nginxserver.h"

namespace {
void write(const QString &path, const QByteArray &body)
{
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(body);
}

// A small picture site with relative links only, so it reads the same over either scheme: a start
// page, four sections of three pages each, a few pictures per page, shared ones among them, and a
// linked large picture per section larger than an HTTP/2 flow-control window.
void makeSite(const QString &root)
{
    QByteArray index = "<html><body><img src=\"shared/logo.gif\">";
    write(root + QStringLiteral("/shared/logo.gif"), QByteArray(700, 'g'));
    for (int s = 1; s <= 4; ++s) {
        const QByteArray section = "s" + QByteArray::number(s);
        index += "<a href=\"" + section + "/index.html\">section</a>";
        QByteArray sectionPage = "<html><body><img src=\"../shared/logo.gif\"><a href=\"big.jpg\">big</a>";
        write(root + u'/' + QString::fromLatin1(section) + QStringLiteral("/big.jpg"), QByteArray(300000 + s, char('A' + s)));
        for (int p = 1; p <= 3; ++p) {
            const QByteArray name = "p" + QByteArray::number(p);
            sectionPage += "<a href=\"" + name + ".html\">page</a>";
            QByteArray page = "<html><body><a href=\"../index.html\">up</a><img src=\"/shared/logo.gif\">";
            for (int i = 1; i <= 4; ++i) {
                const QByteArray picture = "img/" + name + "_" + QByteArray::number(i) + ".jpg";
                page += "<img src=\"" + picture + "\">";
                write(root + u'/' + QString::fromLatin1(section + '/' + picture),
                      QByteArray(1000 * s + 100 * p + i, char('a' + i)));
            }
            write(root + u'/' + QString::fromLatin1(section + '/' + name) + QStringLiteral(".html"), page);
        }
        write(root + u'/' + QString::fromLatin1(section) + QStringLiteral("/index.html"), sectionPage);
    }
    write(root + QStringLiteral("/index.html"), index);
}

struct Grabbed {
    QByteArray list;
    QMap<QString, QByteArray> files;
};

Grabbed scanAndDownload(const QString &start, const QString &server)
{
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("found.dllist"));
    const QString target = dir.filePath(QStringLiteral("files"));
    const GrabRun run = grab({QStringLiteral("--connections"), QStringLiteral("4"), QStringLiteral("--level"),
                              QStringLiteral("2"), QStringLiteral("--list"), list, QStringLiteral("--download"), target,
                              start});
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.constData();
    QFile file(list);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    // The lists of both servers compare once their addresses name the same server.
    QByteArray text = file.readAll().replace(server.toUtf8(), "SERVER");
    QMap<QString, QByteArray> files;
    for (auto [path, body] : tree(target).asKeyValueRange())
        files.insert(QString(path).replace(QUrl(server).authority(), QStringLiteral("SERVER")), body);
    return {text, files};
}
} // namespace

// Over TLS the requests to one server share one HTTP/2 connection, and find and download what the
// same site gives over plain HTTP/1.1.
TEST(GrabHttp2, OneConnectionPerServerAndTheSameResultsAsOverHttp1)
{
    QTemporaryDir site;
    makeSite(site.path());
    NginxServer nginx(site.path());
    ASSERT_TRUE(nginx.error().isEmpty()) << nginx.error().toStdString();
    qputenv("SSL_CERT_FILE", QFile::encodeName(nginx.caFile()));
    const Grabbed tls = scanAndDownload(nginx.tlsUrl(QStringLiteral("/index.html")), nginx.tlsUrl(QString()));
    qunsetenv("SSL_CERT_FILE");
    const Grabbed plain = scanAndDownload(nginx.plainUrl(QStringLiteral("/index.html")), nginx.plainUrl(QString()));

    EXPECT_EQ(plain.files.size(), 53);
    EXPECT_EQ(tls.list.toStdString(), plain.list.toStdString());
    EXPECT_EQ(tls.files.keys().join(u' ').toStdString(), plain.files.keys().join(u' ').toStdString());
    EXPECT_TRUE(tls.files == plain.files);

    QSet<QString> connections;
    int requests = 0;
    for (const NginxServer::Logged &logged : nginx.log()) {
        if (logged.port != nginx.tlsPort())
            continue;
        ++requests;
        connections.insert(logged.connection);
        EXPECT_EQ(logged.protocol, QStringLiteral("HTTP/2.0")) << logged.request.toStdString();
    }
    EXPECT_GE(requests, 17 + 53);
    EXPECT_EQ(connections.size(), 1) << requests << " requests";
}
