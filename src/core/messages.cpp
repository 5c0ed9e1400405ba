#include "core/messages.h"

#include <cstdio>

#include "core/programend.h"

namespace {
class StandardErrorMessages : public MessageService
{
public:
    MsgAnswer show(const MessageRequest &r) override
    {
        std::fprintf(stderr, "%s\n", qUtf8Printable(r.text));
        switch (r.buttons) {
        case MsgButtons::Ok:
            return MsgAnswer::Ok;
        case MsgButtons::YesNo:
            return r.defaultButton == 0 ? MsgAnswer::Yes : MsgAnswer::No;
        case MsgButtons::YesNoCancel:
            return r.defaultButton == 0 ? MsgAnswer::Yes : r.defaultButton == 1 ? MsgAnswer::No : MsgAnswer::Cancel;
        }
        return MsgAnswer::Cancel;
    }
};

StandardErrorMessages fallback;
MessageService *installed = nullptr;
} // namespace

void SetMessageService(MessageService *service)
{
    installed = service;
}

MsgAnswer ShowMessage(const MessageRequest &request)
{
    // Nobody is there to read a message once the program ends, nor to act on an answer that a box
    // closed by the end gave.
    if (ProgramEnding())
        return MsgAnswer::Cancel;
    const MsgAnswer answer = (installed ? installed : &fallback)->show(request);
    return ProgramEnding() ? MsgAnswer::Cancel : answer;
}

MsgAnswer ShowMessage(const QString &text, MsgIcon icon, MsgButtons buttons, int defaultButton, bool systemModal)
{
    return ShowMessage(MessageRequest{text, icon, buttons, defaultButton, systemModal});
}
