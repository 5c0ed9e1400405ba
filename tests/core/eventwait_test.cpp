#include <QTimer>
#include <gtest/gtest.h>

#include "core/eventwait.h"
#include "core/messages.h"
#include "core/programend.h"

namespace {
// With nothing else going on, only the deadline can end the wait: it must, every time.
TEST(EventWait, AWaitWithoutEventsEndsAtItsDeadline)
{
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        EXPECT_FALSE(WaitFor([] { return false; }, 20 + round));
    }
}

TEST(EventWait, AWaitEndsWhenItsConditionComesTrue)
{
    bool done = false;
    QTimer::singleShot(10, [&done] { done = true; });
    EXPECT_TRUE(WaitFor([&done] { return done; }, 600000));
    EXPECT_TRUE(WaitFor([] { return true; }, 0));
}

// Once the program ends, what a running operation waits for can no longer come: its waits return
// at once, no other handler runs inside them and no message box opens.
TEST(EventWait, AtTheProgramsEndWaitsReturnAtOnceAndNoHandlerOrBoxRuns)
{
    class CountingMessages : public MessageService
    {
    public:
        MsgAnswer show(const MessageRequest &) override
        {
            ++shown;
            return MsgAnswer::Yes;
        }
        int shown = 0;
    } messages;
    SetMessageService(&messages);
    bool fired = false;
    QTimer::singleShot(0, [&fired] { fired = true; });
    BeginProgramEnd();
    const bool waited = WaitFor([] { return false; }, 600000);
    YieldEvents();
    const MsgAnswer answer = ShowMessage(QStringLiteral("late"), MsgIcon::Information, MsgButtons::YesNo);
    ForgetProgramEnd();
    SetMessageService(nullptr);

    EXPECT_FALSE(waited);
    EXPECT_FALSE(fired);
    EXPECT_EQ(answer, MsgAnswer::Cancel);
    EXPECT_EQ(messages.shown, 0);
    // The timer was only held back.
    EXPECT_TRUE(WaitFor([&fired] { return fired; }, 600000));
}
} // namespace
