#include "widgets/quitcommand.h"

namespace {
std::function<void()> &installed()
{
    static std::function<void()> command;
    return command;
}
} // namespace

void SetQuitCommand(std::function<void()> command)
{
    installed() = std::move(command);
}

void RunQuitCommand()
{
    // A copy, because the command may replace itself while it runs.
    const std::function<void()> command = installed();
    if (command)
        command();
}
