/*
 * Installs itself as the message service while it lives; each box is recorded, then answered from
 * the queue if one is waiting.
 */
#include "support/scriptedmessages.h"

ScriptedMessages::ScriptedMessages()
{
    SetMessageService(this);
}

ScriptedMessages::~ScriptedMessages()
{
    SetMessageService(nullptr);
}

MsgAnswer ScriptedMessages::show(const MessageRequest &request)
{
    shown.append(request);
    if (!answers.isEmpty())
        return answers.dequeue();
    if (request.buttons == MsgButtons::Ok)
        return MsgAnswer::Ok;
    // defaultButton, clamped to 0..2, picks Yes, No or Cancel; for example, 5 answers Cancel.
    static const MsgAnswer order[] = {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel};
    return order[qBound(0, request.defaultButton, 2)];
}
