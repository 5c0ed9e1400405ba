#include "platform/httptransfer.h"

// Placeholder until the transfer lands; every request fails.
struct HttpTransfer::Private {
};

HttpTransfer::HttpTransfer(Purpose, QObject *parent) : QObject(parent), d(new Private) {}
HttpTransfer::~HttpTransfer() { delete d; }
QString HttpTransfer::OpenURL(const QString &) { return {}; }
void HttpTransfer::Execute(const QString &, const QString &, const QString &) { emit StateChanged(11); }
bool HttpTransfer::StillExecuting() const { return false; }
QString HttpTransfer::GetHeader() const { return {}; }
QByteArray HttpTransfer::GetChunk(int) { return {}; }
void HttpTransfer::Cancel() {}
int HttpTransfer::statusCode() const { return 0; }
bool HttpTransfer::failed() const { return true; }
QString HttpTransfer::userAgent() { return QStringLiteral("Vantrel"); }
