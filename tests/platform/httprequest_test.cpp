/*
 * Tests MayRedirect on pairs of source and target addresses: http may go on to http or https on
 * any host, https only to https, and any other scheme is refused.
 */
#include "platform/httprequest.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
TEST(HttpRequestTest, RedirectsNeverLeadToALessSafeOrForeignScheme)
{
    const struct {
        const char *from;
        const char *to;
        bool allowed;
    } cases[] = {
        {"http://a.example/x", "http://b.example/y", true},
        {"http://a.example/x", "https://a.example/x", true},
        {"https://a.example/x", "https://b.example/y", true},
        {"https://a.example/x", "http://a.example/x", false},
        {"http://a.example/x", "ftp://a.example/x", false},
        {"http://a.example/x", "file:///etc/passwd", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        // Each pair is traced so a failure names the redirect that was judged wrongly.
        EXPECT_EQ(MayRedirect(QUrl(QLatin1String(c.from)), QUrl(QLatin1String(c.to))), c.allowed);
    }
}
} // namespace
