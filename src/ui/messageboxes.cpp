/*
 * Turns message requests into QMessageBox dialogs. The service registers itself when constructed
 * and unregisters when destroyed. Each request builds a box whose icon and buttons are translated
 * from the request's enums, runs it modally and maps the pressed standard button back to an
 * answer.
 */
#include "ui/messageboxes.h"

#include <QApplication>
#include <QMessageBox>

#include "core/constants.h"

namespace {
QMessageBox::Icon boxIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::None:
        break;
    }
    // MsgIcon::None, and any value outside the cases, gets no icon.
    return QMessageBox::NoIcon;
}

QList<QMessageBox::StandardButton> boxButtons(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::YesNo:
        return {QMessageBox::Yes, QMessageBox::No};
    case MsgButtons::YesNoCancel:
        return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    case MsgButtons::Ok:
        break;
    }
    // Ok, and any value outside the cases, gives a single Ok button.
    return {QMessageBox::Ok};
}
} // namespace

MessageBoxService::MessageBoxService()
{
    // Registered for this object's lifetime; the destructor sets the service to nullptr.
    SetMessageService(this);
}

MessageBoxService::~MessageBoxService()
{
    SetMessageService(nullptr);
}

MsgAnswer MessageBoxService::show(const MessageRequest &request)
{
    const std::unique_ptr<QMessageBox> box = BuildMessageBox(request);
    // exec blocks until the box closes; its result is the pressed standard button.
    return MessageAnswer(box->exec());
}

std::unique_ptr<QMessageBox> BuildMessageBox(const MessageRequest &request)
{
    // A system-modal box gets no parent, so it is not tied to whichever window is active.
    QWidget *owner = request.systemModal ? nullptr : QApplication::activeWindow();
    auto box = std::make_unique<QMessageBox>(owner);
    box->setWindowTitle(QLatin1String(Product::Name));
    box->setIcon(boxIcon(request.icon));
    QString text = request.text;
    // Windows line breaks become single newlines; plain-text format shows markup characters as
    // typed.
    box->setText(text.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    box->setTextFormat(Qt::PlainText);
    const QList<QMessageBox::StandardButton> buttons = boxButtons(request.buttons);
    for (QMessageBox::StandardButton b : buttons)
        box->addButton(b);
    // The index is clamped to the buttons present: with YesNo, 2 picks No and -1 picks Yes.
    box->setDefaultButton(buttons.at(qBound(0, request.defaultButton, int(buttons.size()) - 1)));
    box->setWindowModality(Qt::ApplicationModal);
    if (request.systemModal)
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
    return box;
}

MsgAnswer MessageAnswer(int standardButton)
{
    switch (standardButton) {
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    case QMessageBox::Cancel:
        return MsgAnswer::Cancel;
    // Any other result, Ok included, reads as Ok.
    default:
        return MsgAnswer::Ok;
    }
}
