#include <gtest/gtest.h>

#include "browser/windowinfo.h"

namespace {
TEST(WindowInfo, TheAddressIsTheFirstQuotedField)
{
    const struct {
        const char *reply;
        bool valid;
        const char *address;
        const char *title;
    } cases[] = {
        {R"("http://a.example/","Title")", true, "http://a.example/", "Title"},
        // Browsers end the list with a comma and further fields; the walk stops after the title.
        {R"("http://a/","T","",)", true, "http://a/", "T"},
        {R"("http://a/x,y,z","T,itle")", true, "http://a/x,y,z", "T,itle"},
        {R"("","Leere Seite")", true, "", "Leere Seite"},
        {R"("http://a/")", true, "http://a/", ""},
        {R"("http://a/",T "itle" x)", true, "http://a/", "itle"},
        {R"("http://a/", "T")", true, "http://a/", "T"},
        {"http://a/", false, "", ""},
        {R"( "http://a/","T")", false, "", ""},
        {R"("http://a/)", false, "", ""},
        {R"("http://a/"x,"T")", false, "", ""},
        {"", false, "", ""},
        {"\"http://a/\tb\",\"T\"", false, "", ""},
        {"\"http://a/\x7f\",\"T\"", false, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reply);
        const auto info = ParseWindowInfo(QString::fromUtf8(c.reply));
        ASSERT_EQ(info.has_value(), c.valid);
        if (!info)
            continue;
        EXPECT_EQ(info->address, QString::fromUtf8(c.address));
        EXPECT_EQ(info->title, QString::fromUtf8(c.title));
    }
}
} // namespace
