// The update check and download on a product site made up from the input: the version, installer
// address and checksum files, and the installer's answer (its length header and body). Each file
// is taken only within its bound, as sent without surrounding blanks; a checksum is 64 lower-case
// hexadecimal digits or nothing; the address the installer is fetched from is a plain http or https
// one or none; and an installer counts as verified only when it is whole and its checksum matches.
#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>
#include <cstdlib>

#include "core/appdir.h"
#include "core/settingkeys.h"
#include "engine/engine.h"
#include "platform/httprequest.h"
#include "platform/windowinfo.h"
#include "support/fakeweb.h"
#include "support/fuzzenv.h"
#include "tools/updatecheck.h"
#include "tools/updatedownload.h"

namespace {
void require(bool holds)
{
    if (!holds)
        std::abort();
}

const QString Site = QStringLiteral("http://127.0.0.1/site");

// The text of a file as the check should take it, or none beyond its bound or after an error.
QString taken(const FakeAnswer &answer, qsizetype maxBytes)
{
    return answer.status < 400 && answer.body.size() <= maxBytes ? QString::fromUtf8(answer.body).trimmed() : QString();
}

FakeAnswer answer(quint8 switches, const QString &text)
{
    return {switches & 1 ? 404 : 200, {}, text.toUtf8()};
}

void checkOffer(const UpdateOffer &offer, const FakeAnswer &version, const FakeAnswer &address,
                const FakeAnswer &checksum)
{
    require(offer.version == taken(version, 64));
    require(offer.installerUrl == taken(address, 4096));
    static const QRegularExpression sha256(QStringLiteral("^[0-9a-f]{64}$"));
    const QString sent = taken(checksum, 128);
    require(offer.sha256.isEmpty() || (sha256.match(offer.sha256).hasMatch() && offer.sha256 == sent.toLower()));
    UpdateCheckText(offer);
    const QUrl fetched = RequestUrl(offer.installerUrl);
    require(fetched.isEmpty() || ((fetched.scheme() == u"http" || fetched.scheme() == u"https") &&
                                  IsPlainAddress(fetched.toString(QUrl::FullyEncoded))));
}

void checkDownload(const UpdateOffer &offer, const FakeAnswer &installer)
{
    FuzzView view;
    Engine engine(&view);
    engine.flags.IsDownloading = true;
    InstallerFile file;
    bool percentsInRange = true;
    const UpdateDownload result =
        DownloadUpdate(engine, offer, file, [&](int percent) { percentsInRange &= percent >= 0 && percent <= 100; });
    require(percentsInRange && result != UpdateDownload::Stopped);
    if (result == UpdateDownload::Verified) {
        require(installer.status < 400 && file.size() == installer.body.size());
        require(QCryptographicHash::hash(installer.body, QCryptographicHash::Sha256).toHex() ==
                offer.sha256.toLatin1());
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = [] {
        const QString app = FuzzEnvironment() + QStringLiteral("/app");
        require(QDir().mkpath(app + QStringLiteral("/vtlng")));
        SetApplicationDirectory(app);
        Key::UpdateSite.save(Site);
        return true;
    }();
    Q_UNUSED(ready);
    FuzzInput input(data, size);
    const quint8 switches = input.byte();
    QStringList texts = input.texts();
    while (texts.size() < 5)
        texts.append(QString());
    const FakeAnswer version = answer(switches, texts.at(0));
    const FakeAnswer address = answer(switches >> 1, texts.at(1));
    const FakeAnswer installer{switches & 4 ? 500 : 200, texts.at(3).toUtf8(), texts.at(4).toUtf8()};
    // Mostly the installer's true checksum, so that the download can pass.
    const FakeAnswer checksum =
        answer(switches >> 3,
               switches & 16
                   ? texts.at(2)
                   : QString::fromLatin1(QCryptographicHash::hash(installer.body, QCryptographicHash::Sha256).toHex()));
    SetFakeWeb([=](const QString &requested) {
        if (requested == Site + QLatin1String("/version.dat"))
            return version;
        if (requested == Site + QLatin1String("/version_url.dat"))
            return address;
        if (requested == Site + QLatin1String("/version_sha256.dat"))
            return checksum;
        return installer;
    });
    FuzzView view;
    Engine engine(&view);
    const UpdateOffer offer = ReadUpdateOffer(engine.inetDL);
    checkOffer(offer, version, address, checksum);
    checkDownload(offer, installer);
    return 0;
}
