#pragma once

#include <memory>

#include "core/messages.h"

class QMessageBox;

// The window front end's message boxes: each request becomes a modal QMessageBox with the
// product's name as its title.
class MessageBoxService : public MessageService
{
public:
    MessageBoxService();
    ~MessageBoxService() override;
    MsgAnswer show(const MessageRequest &request) override;
};

// The box for a request, not yet shown: icon, buttons, the preselected button, and for a
// system-modal request a box that stays above every other window.
std::unique_ptr<QMessageBox> BuildMessageBox(const MessageRequest &request);
// The answer that a pressed standard button stands for.
MsgAnswer MessageAnswer(int standardButton);
