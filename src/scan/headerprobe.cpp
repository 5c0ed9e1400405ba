#include "scan/headerprobe.h"

#include "core/constants.h"
#include "core/eventwait.h"
#include "engine/engine.h"
#include "platform/bodyend.h"
#include "core/settingkeys.h"
#include "platform/httprequest.h"
#include "scan/truesize.h"

std::optional<PictureSize> RequestHeader(Engine &engine, const QString &address, const QString &page)
{
    if (ReadsTrueSize(engine))
        return ReadTrueSize(engine, address, page);
    ScanState &scan = engine.scan;
    HttpTransfer &inet = engine.inetHeader;
    // A request that has failed for good ends the wait at once, with the outcome of a time-out.
    bool failed = false;
    const QMetaObject::Connection onState =
        QObject::connect(&inet, &HttpTransfer::StateChanged, &inet, [&engine, &failed](int state) {
            if (state == TransferState::Error)
                failed = true;
            HeaderStateChanged(engine, state);
        });
    scan.HeaderPending = true;
    inet.Execute(address, QStringLiteral("GET"), FileRequestHeaders(page));
    scan.StartTick = TickCount();
    WaitFor([&] { return ((!scan.HeaderPending || failed) && !inet.StillExecuting()) || !scan.IsScanning; },
            Limits::ResponseWaitMs);
    scan.NowTick = TickCount();
    QObject::disconnect(onState);
    return std::nullopt;
}

bool ReadsTrueSize(const Engine &engine)
{
    if (!TrueDimensionsActive())
        return false;
    // Profiles 0 and 1 are the picture profiles; the files of the others have no pixel size.
    bool ok = false;
    const int profile = Key::FileFormatProfile.intValue(&ok);
    return engine.scan.WizardActive || (ok && (profile == 0 || profile == 1));
}

HttpTransfer::Planned ProbeRequest(const Engine &engine, const QString &address, const QString &page)
{
    if (ReadsTrueSize(engine))
        return {address, SizeReadingHeaders(page, 0), SizeReadingBytes};
    return {address, FileRequestHeaders(page)};
}

void HeaderStateChanged(Engine &engine, int state)
{
    ScanState &scan = engine.scan;
    if (!scan.HeaderPending || state != TransferState::ResponseCompleted)
        return;
    scan.HeaderText = ContentLengthOrHeader(engine.inetHeader.GetHeader());
    scan.HeaderPending = false;
}

QString ContentLengthOrHeader(const QString &header)
{
    static const QLatin1String name("Content-Length: ");
    const qsizetype p = header.indexOf(name, 0, Qt::CaseInsensitive);
    if (p < 0)
        return header;
    const qsizetype q = header.indexOf(QLatin1String("\r\n"), p);
    if (q < 0)
        return header;
    const QString value = header.mid(p + name.size(), q - p - name.size());
    // Only a plain number is a size: a sign, a fraction, "1e300" or two lengths joined are none.
    return ContentLengthValue(value.toLatin1()) ? value : header;
}
