/*
 * Checks when a response body counts as complete and how a Content-Length header is read.
 * BodyComplete weighs the announced length, chunked coding and its last chunk, the bytes received
 * and how the connection ended. ContentLengthValue turns the header into a byte count, or into no
 * value.
 */
#include <gtest/gtest.h>

#include "platform/bodyend.h"

namespace {
TEST(BodyEnd, ABodyIsCompleteOnlyWithItsAnnouncedLengthItsLastChunkOrAnOrderlyEnd)
{
    // Each BodyEnd gives, in order, the announced length, whether the body is chunked, whether its
    // last chunk came, the bytes received and whether the connection ended in order. Reaching the
    // announced length is enough even after an error. A length that does not parse makes the body
    // incomplete even when the close was orderly.
    const struct {
        const char *name;
        BodyEnd end;
        bool complete;
    } cases[] = {
        {"announced length arrived", {QByteArray("10"), false, false, 10, true}, true},
        {"announced length arrived, then an error", {QByteArray("10"), false, false, 10, false}, true},
        {"short of the announced length, no error said", {QByteArray("3000000000"), false, false, 10, true}, false},
        {"half of the announced length", {QByteArray("100000"), false, false, 50000, false}, false},
        {"blanks around the length", {QByteArray(" 10 "), false, false, 10, true}, true},
        {"length that is no number", {QByteArray("1e300"), false, false, 10, true}, false},
        {"two lengths joined", {QByteArray("10, 10"), false, false, 10, true}, false},
        {"empty length", {QByteArray(""), false, false, 0, true}, false},
        {"chunked with its last chunk", {std::nullopt, true, true, 10, true}, true},
        {"chunked without its last chunk", {std::nullopt, true, false, 10, true}, false},
        // The chunks decide; a length beside them does not count.
        {"chunked beside a length", {QByteArray("99"), true, true, 10, true}, true},
        {"neither, orderly close", {std::nullopt, false, false, 10, true}, true},
        {"neither, reset", {std::nullopt, false, false, 10, false}, false},
        {"empty body announced", {QByteArray("0"), false, false, 0, true}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BodyComplete(c.end), c.complete);
    }
}

TEST(BodyEnd, ContentLengthsArePlainDecimalNumbersWithinRange)
{
    // Only decimal digits count, with blanks around them allowed and leading zeros dropped.
    // 9223372036854775807 is the largest qint64, and one more gives no value. Signs, exponents,
    // fractions, hex, lists and blank text give no value too.
    const struct {
        const char *value;
        std::optional<qint64> bytes;
    } cases[] = {
        {"0", 0},
        {"1234", 1234},
        {" 77 ", 77},
        {"007", 7},
        {"5000000000000000000", qint64(5000000000000000000)},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"9223372036854775808", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"1e300", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"1.5", std::nullopt},
        {"0x10", std::nullopt},
        {"10, 10", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ContentLengthValue(QByteArray(c.value)), c.bytes);
    }
}
} // namespace
