/*
 * Tests how probe answers are read. ContentLengthOrHeader turns a header into a size text, and
 * HeaderStateChanged copies the header of a finished request into the engine's scan state only
 * while a request is pending.
 */
#include <gtest/gtest.h>

#include "core/constants.h"
#include "scan/headerprobe.h"
#include "scantest.h"

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The value after "Content-Length: " is taken up to CRLF, with trailing spaces kept. It must be a
// non-negative decimal that fits a 64-bit integer: 5·10^18 is kept, 99999999999999999999 is not. A
// line without its closing CRLF is not read, and otherwise the whole header is returned.
TEST(HeaderProbe, TheContentLengthValueIsKeptElseTheWholeHeader)
{
    struct Case {
        const char *header;
        const char *kept;
    };
    const Case cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 1234\r\nContent-Type: image/jpeg\r\n", "1234"},
        {"HTTP/1.1 404 Not Found\r\ncontent-length: 8\r\n", "8"},
        {"HTTP/1.1 200 OK\r\nCONTENT-LENGTH: 77\r\n", "77"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 5 \r\n", "5 "},
        // Without the space after the colon the line is not recognised.
        {"HTTP/1.1 200 OK\r\nContent-Length:5\r\n", "HTTP/1.1 200 OK\r\nContent-Length:5\r\n"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 9", "HTTP/1.1 200 OK\r\nContent-Length: 9"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n"},
        // A length that is no plain number is an unknown size, as no length is.
        {"HTTP/1.1 200 OK\r\nContent-Length: 1e300\r\n", "HTTP/1.1 200 OK\r\nContent-Length: 1e300\r\n"},
        {"HTTP/1.1 200 OK\r\nContent-Length: -5\r\n", "HTTP/1.1 200 OK\r\nContent-Length: -5\r\n"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 10, 10\r\n", "HTTP/1.1 200 OK\r\nContent-Length: 10, 10\r\n"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n",
         "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 5000000000000000000\r\n", "5000000000000000000"},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.header);
        EXPECT_EQ(ContentLengthOrHeader(s(c.header)), s(c.kept));
    }
}

class HeaderHandler : public ScanTest
{
};

// Without HeaderPending a completed answer changes nothing. With it, an error state leaves the
// request pending, and only ResponseCompleted clears the flag and copies inetHeader's header into
// HeaderText.
TEST_F(HeaderHandler, OnlyACompletedAnswerToAPendingRequestIsTaken)
{
    engine.scan.HeaderText = s("1");
    HeaderStateChanged(engine, TransferState::ResponseCompleted);
    EXPECT_EQ(engine.scan.HeaderText, s("1"));

    engine.scan.HeaderPending = true;
    HeaderStateChanged(engine, TransferState::Error);
    EXPECT_TRUE(engine.scan.HeaderPending);
    EXPECT_EQ(engine.scan.HeaderText, s("1"));

    // A completed answer to the pending request is taken; the header of no answer is empty.
    HeaderStateChanged(engine, TransferState::ResponseCompleted);
    EXPECT_FALSE(engine.scan.HeaderPending);
    EXPECT_EQ(engine.scan.HeaderText, engine.inetHeader.GetHeader());
}
} // namespace
