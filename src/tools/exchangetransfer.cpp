#include "tools/exchangetransfer.h"

#include <QTimer>

#include "core/constants.h"
#include "core/eventwait.h"
#include "platform/httptransfer.h"

QString FetchExchangeText(HttpTransfer &inet, const QString &address)
{
    // A page fetch ends only when its server goes silent; a slow trickle is cut off here.
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &inet, &HttpTransfer::Cancel);
    limit.start(Limits::ResponseWaitMs);
    return inet.OpenURL(address);
}

bool SendExchangeRequest(HttpTransfer &inet, const QString &address)
{
    inet.Execute(address);
    if (!WaitFor([&] { return !inet.StillExecuting(); }, Limits::ResponseWaitMs)) {
        inet.Cancel();
        return false;
    }
    return !inet.failed() && inet.statusCode() >= 200 && inet.statusCode() < 300;
}
