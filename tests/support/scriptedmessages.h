#pragma once

#include <QList>
#include <QQueue>

#include "core/messages.h"

// Message boxes for tests: records every box and answers from a queue (or with the preselected
// button when the queue is empty). Installed for its lifetime.
class ScriptedMessages : public MessageService
{
public:
    ScriptedMessages();
    ~ScriptedMessages() override;
    MsgAnswer show(const MessageRequest &request) override;

    QQueue<MsgAnswer> answers;
    QList<MessageRequest> shown;
};
