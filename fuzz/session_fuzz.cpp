// Firefox's session file as the address box reads it, in a profile that a running Firefox holds.
// The first byte chooses: any bytes as the file, where the decoder gives exactly the size the
// header declares or nothing; or the rest as the JSON of the session in a valid frame, which the
// decoder gives back unchanged. Whatever address comes out holds no control character.
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <cstdlib>
#include <lz4.h>
#include <unistd.h>

#include "browser/firefoxsession.h"
#include "platform/mozlz4.h"
#include "platform/windowinfo.h"
#include "support/fuzzenv.h"

namespace {
void require(bool holds)
{
    if (!holds)
        std::abort();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    require(file.write(bytes) == bytes.size());
}

// A Firefox directory whose default profile this process holds, as a running Firefox does.
QString firefoxDirectory()
{
    static const QString dir = [] {
        const QString firefox = FuzzEnvironment() + QStringLiteral("/firefox");
        require(QDir().mkpath(firefox + QStringLiteral("/p/sessionstore-backups")));
        writeFile(firefox + QStringLiteral("/profiles.ini"),
                  "[Profile0]\nName=default\nIsRelative=1\nPath=p\nDefault=1\n");
        const QString lock = QStringLiteral("127.0.0.1:+%1").arg(::getpid());
        require(QFile::link(lock, firefox + QStringLiteral("/p/lock")));
        return firefox;
    }();
    return dir;
}

QByteArray frame(const QByteArray &json)
{
    QByteArray block(LZ4_compressBound(int(json.size())), Qt::Uninitialized);
    const int n = LZ4_compress_default(json.constData(), block.data(), int(json.size()), int(block.size()));
    require(n > 0 || json.isEmpty());
    QByteArray size(4, Qt::Uninitialized);
    qToLittleEndian<quint32>(quint32(json.size()), size.data());
    return QByteArray(MozLz4::Magic, sizeof MozLz4::Magic) + size + block.first(n);
}

void checkDecoder(const QByteArray &bytes)
{
    constexpr qint64 limit = 1 << 20;
    const auto decoded = MozLz4::decode(bytes, limit);
    if (decoded)
        require(decoded->size() <= limit &&
                quint32(decoded->size()) == qFromLittleEndian<quint32>(bytes.constData() + sizeof MozLz4::Magic));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString firefox = firefoxDirectory();
    FuzzInput input(data, size);
    const bool framed = input.byte() & 1;
    const QByteArray rest =
        size > 1 ? QByteArray(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1)) : QByteArray();
    QByteArray file = rest;
    if (framed) {
        file = frame(rest);
        require(MozLz4::decode(file, SessionMaxBytes) == rest);
    }
    checkDecoder(file);
    writeFile(firefox + QStringLiteral("/p/sessionstore-backups/recovery.jsonlz4"), file);
    require(IsPlainAddress(FirefoxSessionAddress({firefox})));
    return 0;
}
