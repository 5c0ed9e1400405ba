#include <gtest/gtest.h>

#include "core/commandline.h"

TEST(CommandLine, OnlyTheExactSwitchTextCounts)
{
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
    EXPECT_EQ(CommandLineText({QStringLiteral("vantrel")}), QString());
    EXPECT_EQ(CommandLineText({QStringLiteral("vantrel"), QStringLiteral("-regmenubar"), QStringLiteral("x")}),
              QStringLiteral("-regmenubar x"));
}
