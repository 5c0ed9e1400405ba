#include "scan/truesize.h"

#include "core/constants.h"
#include "core/eventwait.h"
#include "engine/engine.h"
#include "platform/bodyend.h"
#include "platform/httprequest.h"
#include "platform/httpresponse.h"
#include "scan/headerprobe.h"

namespace {
// Waits for the answer to the request just started on inetHeader, yielding; false when none came in
// time or the request failed for good. A stop ends the wait at once.
bool awaitAnswer(Engine &engine)
{
    HttpTransfer &inet = engine.inetHeader;
    bool answered = false;
    bool failed = false;
    const QMetaObject::Connection onState = QObject::connect(&inet, &HttpTransfer::StateChanged, &inet, [&](int state) {
        answered = answered || state == TransferState::ResponseCompleted;
        failed = failed || state == TransferState::Error;
    });
    engine.scan.StartTick = TickCount();
    WaitFor([&] { return ((answered || failed) && !inet.StillExecuting()) || !engine.scan.IsScanning; },
            Limits::ResponseWaitMs);
    engine.scan.NowTick = TickCount();
    QObject::disconnect(onState);
    return answered && !failed;
}

// Where in the file the bytes of the answer start: 0 for the whole file, none for an answer that
// holds none of its bytes.
std::optional<qint64> bytesStartAt(const QString &header)
{
    const ResponseHead head = ResponseHead::fromText(header);
    if (head.status() == 200)
        return 0;
    const std::optional<ContentRange> range = ContentRangeValue(head.value("Content-Range"));
    if (head.status() != 206 || !range)
        return std::nullopt;
    return range->first;
}

// The first bytes of the file, asked for with a range or, when the server finds that range
// unsatisfiable (an empty file), without one. False when no answer came.
bool fetchHead(Engine &engine, const QString &address, const QString &page)
{
    HttpTransfer &inet = engine.inetHeader;
    for (const bool ranged : {true, false}) {
        const QString headers = ranged ? SizeReadingHeaders(page, 0) : FileRequestHeaders(page);
        inet.ExecuteFirstBytes(address, headers, SizeReadingBytes);
        if (!awaitAnswer(engine))
            return false;
        if (inet.statusCode() != 416)
            break;
    }
    engine.scan.HeaderText = ContentLengthOrHeader(WholeFileHeader(inet.GetHeader()));
    return true;
}

std::optional<PictureSize> readJpegFurther(Engine &engine, const QString &address, const QString &page,
                                           const PictureHeader &first)
{
    HttpTransfer &inet = engine.inetHeader;
    const qint64 at = *first.jpegResumeAt;
    // A file that ends there has no frame header to read.
    const ResponseHead head = ResponseHead::fromText(WholeFileHeader(inet.GetHeader()));
    if (const std::optional<qint64> length = ContentLengthValue(head.value("Content-Length")); length && *length <= at)
        return std::nullopt;
    inet.ExecuteFirstBytes(address, SizeReadingHeaders(page, at), SizeReadingBytes);
    if (!awaitAnswer(engine) || bytesStartAt(inet.GetHeader()) != at)
        return std::nullopt;
    return ReadJpegSegments(inet.firstBytes(), at, first.quarterTurn).size;
}
} // namespace

QString SizeReadingHeaders(const QString &page, qint64 from)
{
    return FileRequestHeaders(page) + RangeHeader(from, from + SizeReadingBytes - 1);
}

std::optional<PictureSize> ReadTrueSize(Engine &engine, const QString &address, const QString &page)
{
    ScanState &scan = engine.scan;
    scan.HeaderPending = true;
    const bool answered = fetchHead(engine, address, page);
    scan.HeaderPending = false;
    if (!answered || bytesStartAt(engine.inetHeader.GetHeader()) != 0)
        return std::nullopt;
    const PictureHeader head = ReadPictureHeader(engine.inetHeader.firstBytes());
    if (head.size || !head.jpegResumeAt || !scan.IsScanning)
        return head.size;
    return readJpegFurther(engine, address, page, head);
}

QString WholeFileHeader(const QString &header)
{
    const ResponseHead head = ResponseHead::fromText(header);
    const std::optional<ContentRange> range = ContentRangeValue(head.value("Content-Range"));
    if (head.status() != 206 || !range)
        return header;
    QStringList lines = header.split(QLatin1String("\r\n"), Qt::SkipEmptyParts);
    QString whole = lines.takeFirst().section(u' ', 0, 0) + QLatin1String(" 200 OK\r\n");
    if (range->complete)
        whole += QStringLiteral("Content-Length: %1\r\n").arg(*range->complete);
    for (const QString &line : lines)
        if (!line.startsWith(QLatin1String("Content-Range:"), Qt::CaseInsensitive) &&
            !line.startsWith(QLatin1String("Content-Length:"), Qt::CaseInsensitive))
            whole += line + QLatin1String("\r\n");
    return whole;
}
