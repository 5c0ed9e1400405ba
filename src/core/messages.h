#pragma once

#include <QString>

// Every message box of the program goes through the one installed MessageService, so that the
// window shows real boxes, the console prints, and tests script the answers.
enum class MsgIcon { None, Information, Exclamation, Question, Critical };
enum class MsgButtons { Ok, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Yes, No, Cancel };

struct MessageRequest {
    QString text;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    // Index of the preselected button (0 = first).
    int defaultButton = 0;
    // Shown above every other window, as the end-of-run notices are.
    bool systemModal = false;
};

class MessageService
{
public:
    virtual ~MessageService() = default;
    virtual MsgAnswer show(const MessageRequest &request) = 0;
};

// Installs the service; nullptr restores the fallback, which writes to standard error and answers
// with the preselected button. Once the program is ending no box is shown and the answer is Cancel.
void SetMessageService(MessageService *service);
MsgAnswer ShowMessage(const MessageRequest &request);
MsgAnswer ShowMessage(const QString &text, MsgIcon icon, MsgButtons buttons = MsgButtons::Ok, int defaultButton = 0,
                      bool systemModal = false);
