#include "support/faulttable.h"

namespace {
QByteArray head(const char *headerLines)
{
    return QByteArray("HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\n") + headerLines + "\r\n";
}
} // namespace

const QList<FaultCase> &FaultCases()
{
    const QByteArray tenChunk = "a\r\n" + FaultBody + "\r\n";
    static const QList<FaultCase> cases = {
        // Well formed: each of the three ways a body may end.
        {{"length", head("Content-Length: 10\r\n"), FaultBody}, true},
        {{"chunked", head("Transfer-Encoding: chunked\r\n"), tenChunk + "0\r\n\r\n"}, true},
        {{"until-close", head("Connection: close\r\n"), FaultBody}, true},
        // Cut off before the announced length.
        {{"length-3e9-cut", head("Content-Length: 3000000000\r\n"), FaultBody}, false, 5},
        {{"length-100000-reset", head("Content-Length: 100000\r\n"), QByteArray(50000, 'r'), FaultEnd::Reset},
         false,
         5},
        {{"chunked-without-last-chunk", head("Transfer-Encoding: chunked\r\n"), tenChunk}, false, 5},
        {{"chunk-size-zz", head("Transfer-Encoding: chunked\r\n"), tenChunk + "zz\r\n0123456789\r\n"}, false, 5},
        // Without a length only an orderly close ends a body.
        {{"until-reset", head("Connection: close\r\n"), FaultBody, FaultEnd::Reset}, false, 5},
        // A length that is no number leaves the end of the body unknown.
        {{"length-1e300", head("Content-Length: 1e300\r\n"), FaultBody}, false},
        // Far below the speed limit: one byte every 100 ms; only the limit ends it.
        {{"trickle", head("Content-Length: 1000\r\n"), QByteArray(1000, 't'), FaultEnd::Close, 100}, false},
    };
    return cases;
}

std::string FaultCaseName(const ::testing::TestParamInfo<FaultCase> &info)
{
    std::string name = info.param.route.name;
    for (char &ch : name)
        if (ch == '-')
            ch = '_';
    return name;
}
