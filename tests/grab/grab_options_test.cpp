/*
 * Checks how ParseGrabArguments builds grab options from a command line: connections, retries and
 * true dimensions come from the option when given, otherwise from a stored setting, and
 * out-of-range option values are refused with an error text. Each test writes or removes the
 * settings it needs before parsing, and the fixture clears them afterwards.
 */
#include <gtest/gtest.h>

#include "core/settingkeys.h"
#include "grab_options.h"

namespace {
// Builds an argument list the parser accepts: a program name first, then the given options, then
// one start address last, so every case has an address and only the options vary.
QStringList arguments(std::initializer_list<const char *> options)
{
    QStringList list{QStringLiteral("vantrel-grab")};
    for (const char *o : options)
        list.append(QLatin1String(o));
    return list << QStringLiteral("http://a.xy/");
}

class GrabOptionsTest : public ::testing::Test
{
protected:
    // Runs after each test. It leaves no stored connection count or true-dimensions flag, and a
    // stored retry count of 0, for whatever runs next in this process.
    ~GrabOptionsTest() override
    {
        Key::Connections.remove();
        Key::TrueDimensions.remove();
        Key::Retries.save(0);
    }
};

TEST_F(GrabOptionsTest, ConnectionsComeFromTheOptionElseFromTheSetting)
{
    const struct {
        const char *stored;
        std::initializer_list<const char *> options;
        int connections;
    } cases[] = {
        {nullptr, {}, 4},
        {"2", {}, 2},
        {"99", {}, 16},
        {"2", {"--connections", "1"}, 1},
        {"2", {"--connections", "16"}, 16},
        {nullptr, {"--connections", "3", "--connections", "7"}, 7},
    };
    // Stored values are clamped rather than refused: 99 becomes 16, and an absent setting gives 4.
    // An option beats the setting, and of two --connections the last one wins.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "<none>");
        if (c.stored)
            Key::Connections.save(QLatin1String(c.stored));
        else
            Key::Connections.remove();
        const GrabParse parsed = ParseGrabArguments(arguments(c.options));
        ASSERT_TRUE(parsed.options) << qPrintable(parsed.error);
        EXPECT_EQ(parsed.options->connections, c.connections);
    }
}

TEST_F(GrabOptionsTest, ConnectionsOutsideOneToSixteenAreRefused)
{
    // Unlike a stored value, an option outside the range or not a whole number ends parsing with
    // no options and this one message.
    for (const char *value : {"0", "-1", "17", "100", "abc", "2.5", "4x"}) {
        SCOPED_TRACE(value);
        const GrabParse parsed = ParseGrabArguments(arguments({"--connections", value}));
        EXPECT_FALSE(parsed.options);
        EXPECT_EQ(parsed.error, QStringLiteral("--connections takes a number from 1 to 16"));
    }
}

TEST_F(GrabOptionsTest, RetriesAndTrueSizesComeFromTheOptionsElseFromTheSettings)
{
    const struct {
        const char *stored;
        std::initializer_list<const char *> options;
        int retries;
    } cases[] = {
        {nullptr, {}, 2}, {"5", {}, 5}, {"99", {}, 10}, {"-3", {}, 0}, {"many", {}, 2},
        {"5", {"--retries", "0"}, 0}, {nullptr, {"--retries", "10"}, 10},
    };
    // Stored retries follow the same rule within 0 to 10: 99 gives 10 and -3 gives 0. Text that is
    // no number gives the default of 2.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "<none>");
        if (c.stored)
            Key::Retries.save(QLatin1String(c.stored));
        else
            Key::Retries.remove();
        const GrabParse parsed = ParseGrabArguments(arguments(c.options));
        ASSERT_TRUE(parsed.options) << qPrintable(parsed.error);
        EXPECT_EQ(parsed.options->retries, c.retries);
    }
    for (const char *value : {"-1", "11", "x", "1.5"}) {
        SCOPED_TRACE(value);
        const GrabParse parsed = ParseGrabArguments(arguments({"--retries", value}));
        EXPECT_FALSE(parsed.options);
        EXPECT_EQ(parsed.error, QStringLiteral("--retries takes a number from 0 to 10"));
    }
    // True dimensions is off without the flag or the setting, and either one turns it on.
    EXPECT_FALSE(ParseGrabArguments(arguments({})).options->trueDimensions);
    EXPECT_TRUE(ParseGrabArguments(arguments({"--true-dimensions"})).options->trueDimensions);
    Key::TrueDimensions.save(1);
    EXPECT_TRUE(ParseGrabArguments(arguments({})).options->trueDimensions);
}
} // namespace
