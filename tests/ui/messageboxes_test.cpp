/*
 * Checks BuildMessageBox, which turns a MessageRequest into a QMessageBox, and MessageAnswer,
 * which maps a pressed standard button back to an MsgAnswer. The cases cover the icon, button set
 * and preselected button, system-modal boxes, CRLF line breaks, and the language of Qt's own
 * button texts.
 */
#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include "core/qttranslation.h"
#include "support/testappdir.h"
#include "ui/messageboxes.h"

namespace {
TEST(MessageBoxes, RequestsBecomeBoxesWithTheirIconButtonsAndPreselection)
{
    // The fourth request field selects the default button by position. With Yes/No/Cancel, 1
    // preselects No; when the field is left out, the first button is preselected.
    const struct {
        MessageRequest request;
        QMessageBox::Icon icon;
        QList<QMessageBox::StandardButton> buttons;
        QMessageBox::StandardButton preselected;
    } cases[] = {
        {{QStringLiteral("a"), MsgIcon::Question, MsgButtons::YesNoCancel, 1},
         QMessageBox::Question,
         {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel},
         QMessageBox::No},
        {{QStringLiteral("b"), MsgIcon::Information}, QMessageBox::Information, {QMessageBox::Ok}, QMessageBox::Ok},
        {{QStringLiteral("c"), MsgIcon::Exclamation, MsgButtons::YesNo},
         QMessageBox::Warning,
         {QMessageBox::Yes, QMessageBox::No},
         QMessageBox::Yes},
        {{QStringLiteral("d"), MsgIcon::Critical}, QMessageBox::Critical, {QMessageBox::Ok}, QMessageBox::Ok},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.request.text));
        const auto box = BuildMessageBox(c.request);
        EXPECT_EQ(box->icon(), c.icon);
        QList<QMessageBox::StandardButton> buttons;
        for (QAbstractButton *b : box->buttons())
            buttons.append(box->standardButton(b));
        // Sorted by enum value, in which Qt orders Yes, No and Cancel as listed, because the box's
        // own button order need not match.
        std::sort(buttons.begin(), buttons.end());
        EXPECT_EQ(buttons, c.buttons);
        EXPECT_EQ(box->standardButton(box->defaultButton()), c.preselected);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Vantrel"));
        EXPECT_FALSE(box->windowFlags() & Qt::WindowStaysOnTopHint);
    }
}

TEST(MessageBoxes, SystemModalBoxesStayOnTopAndLineBreaksShow)
{
    // The fifth field set to true asks for a system-modal box. It must stay on top and be
    // application modal, and its "\r\n" must become "\n".
    const auto box = BuildMessageBox(
        {QStringLiteral("Fertig.\r\nOrdner öffnen?"), MsgIcon::Question, MsgButtons::YesNoCancel, 0, true});
    EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(box->text(), QStringLiteral("Fertig.\nOrdner öffnen?"));
}

// The standard buttons are Qt's own texts, in the language of the loaded language file.
TEST(MessageBoxes, StandardButtonsSpeakTheProgramsLanguage)
{
    const struct {
        const char *code;
        const char *yes, *no, *cancel;
    } cases[] = {{"de", "&Ja", "&Nein", "Abbrechen"}, {"en", "&Yes", "&No", "Cancel"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // Each case stores the Qt language code under QtLanguageText before the box is built, so
        // the button texts follow it.
        TestAppDir appDir({{QtLanguageText, QLatin1String(c.code)}});
        const auto box = BuildMessageBox({QStringLiteral("?"), MsgIcon::Question, MsgButtons::YesNoCancel});
        EXPECT_EQ(box->button(QMessageBox::Yes)->text(), QLatin1String(c.yes));
        EXPECT_EQ(box->button(QMessageBox::No)->text(), QLatin1String(c.no));
        EXPECT_EQ(box->button(QMessageBox::Cancel)->text(), QLatin1String(c.cancel));
    }
}

TEST(MessageBoxes, PressedButtonsBecomeAnswers)
{
    EXPECT_EQ(MessageAnswer(QMessageBox::Yes), MsgAnswer::Yes);
    EXPECT_EQ(MessageAnswer(QMessageBox::No), MsgAnswer::No);
    EXPECT_EQ(MessageAnswer(QMessageBox::Cancel), MsgAnswer::Cancel);
    EXPECT_EQ(MessageAnswer(QMessageBox::Ok), MsgAnswer::Ok);
}
} // namespace
