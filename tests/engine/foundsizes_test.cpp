#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/foundsizes.h"
#include "support/testappdir.h"

namespace {
class FoundSizes : public ::testing::Test
{
protected:
    TestAppDir app;
    Engine engine;

    void add(const char *address, const char *size, bool selected)
    {
        const FoundFile file{QString::fromUtf8(address), QStringLiteral("http://h/page.html"), QString::fromUtf8(size),
                             QStringLiteral("10"), QStringLiteral("20")};
        engine.found.appendRow(file, file.Address, selected);
    }
};

TEST_F(FoundSizes, SumSelectedSizesSkipsHeadersAndUnselectedRows)
{
    add("http://h/1.gif", "1000", true);
    add("http://h/2.gif", "HTTP/1.1 200 OK\r\nServer: x\r\n", true);
    add("http://h/3.gif", "3000", true);
    add("http://h/4.gif", "5000", false);
    add("http://h/5.gif", "", true);
    add("http://h/6.gif", "not a size", true);
    add("http://h/7.gif", " 3000000000 ", true);
    SumSelectedSizes(engine);
    EXPECT_EQ(engine.scan.SelectedBytesTotal, 4000 + qint64(3000000000));
}

TEST(FoundSizesText, SizeTextsAreReadAsNumbers)
{
    const std::tuple<const char *, qint64, bool> cases[] = {
        {"1024", 1024, true},
        {" 12 ", 12, true},
        {"1.5", 2, true},
        {"2.5", 2, true},
        {"6442450944", qint64(6442450944), true},
        {"", 0, false},
        {"abc", 0, false},
        {"HTTP/1.1 200 OK", 0, false},
    };
    for (const auto &[text, bytes, valid] : cases) {
        bool ok = !valid;
        EXPECT_EQ(SizeToBytes(QString::fromUtf8(text), &ok), bytes) << text;
        EXPECT_EQ(ok, valid) << text;
    }
}
} // namespace
