/*
 * Tests the command-line helpers. A start switch counts only when the whole argument text equals
 * one of the lower-case switch words. The arguments after the program name are joined by single
 * spaces. Web addresses among the arguments are passed on joined by semicolons, as the address box
 * holds them.
 */
#include <gtest/gtest.h>

#include "core/commandline.h"

TEST(CommandLine, OnlyTheExactSwitchTextCounts)
{
    // Upper or mixed case, a trailing word and a leading space all fall back to
    // StartSwitch::Normal.
    const struct {
        const char *line;
        StartSwitch expected;
    } cases[] = {
        {"-regmenubar", StartSwitch::RegMenuBar},   {"-unregmenubar", StartSwitch::UnregMenuBar},
        {"-regtoolbar", StartSwitch::RegToolBar},   {"-unregtoolbar", StartSwitch::UnregToolBar},
        {"-iestart", StartSwitch::IEStart},         {"", StartSwitch::Normal},
        {"-REGMENUBAR", StartSwitch::Normal},       {"-regmenubar x", StartSwitch::Normal},
        {" -regtoolbar", StartSwitch::Normal},      {"-IEStart", StartSwitch::Normal},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(ParseStartSwitch(QString::fromLatin1(c.line)), c.expected);
    }
}

TEST(CommandLine, ArgumentsAfterTheProgramNameAreJoinedBySpaces)
{
    // The program name alone gives the empty text.
    EXPECT_EQ(CommandLineText({QStringLiteral("vantrel")}), QString());
    EXPECT_EQ(CommandLineText({QStringLiteral("vantrel"), QStringLiteral("-regmenubar"), QStringLiteral("x")}),
              QStringLiteral("-regmenubar x"));
}

TEST(CommandLine, WebAddressesArePassedOnJoinedAsTheAddressBoxHoldsThem)
{
    const struct {
        QStringList arguments;
        const char *expected;
    } cases[] = {
        {{}, ""},
        {{QStringLiteral("http://a.example/x.htm")}, "http://a.example/x.htm"},
        {{QStringLiteral("https://b.example/"), QStringLiteral("file:///tmp/x.png"), QStringLiteral("-iestart"),
          QStringLiteral("HTTP://C.example/p?q=1")},
         "https://b.example/;HTTP://C.example/p?q=1"},
        {{QStringLiteral("http://"), QStringLiteral("www.example.com"), QStringLiteral("ftp://d.example/")}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        EXPECT_EQ(AddressesOnCommandLine(QStringList{QStringLiteral("vantrel")} + c.arguments),
                  QString::fromLatin1(c.expected));
    }
}
