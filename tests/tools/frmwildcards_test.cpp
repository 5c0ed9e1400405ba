#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

#include "core/langtext.h"
#include "core/settingkeys.h"
#include "engine/engine.h"
#include "support/qtprinters.h"
#include "support/recordingview.h"
#include "support/scriptedwindows.h"
#include "support/testappdir.h"
#include "support/togglecheck.h"
#include "tools/frmwildcards.h"
#include "tools/wildcards.h"

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

class Wildcards : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const SettingKey *key : {&Key::WildcardFormat, &Key::WildcardFrom, &Key::WildcardTo})
            key->remove();
    }
    // Opens the generator modally, lets script act on it and closes it unless the script did.
    void run(const std::function<void(QDialog &)> &script)
    {
        windows.scripts.enqueue([&](QDialog &dialog) {
            dialog.show();
            script(dialog);
            dialog.close();
        });
        FrmWildcards::ShowWildcards(engine, nullptr);
    }
    template <typename T> static T *control(QDialog &dialog, const char *name)
    {
        T *found = dialog.findChild<T *>(s(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Lets a rebuild of the list that waits for the typing to pause run.
    static void waitForList(QDialog &dialog)
    {
        if (auto *pause = dialog.findChild<QTimer *>(s("tmrGenerate"))) {
            EXPECT_TRUE(QTest::qWaitFor([pause] { return !pause->isActive(); }));
        }
    }
    // The list as the box shows it, once it is rebuilt; the box puts every address on a line of its own.
    static QString list(QDialog &dialog)
    {
        waitForList(dialog);
        return control<QPlainTextEdit>(dialog, "txtWildcard(1)")->toPlainText().remove(u'\n');
    }

    TestAppDir app;
    RecordingView view;
    Engine engine{&view};
    ScriptedWindows windows;
};

TEST_F(Wildcards, TheWindowBuildsTheListFromWhatIsTypedAndTakesItOver)
{
    Key::WildcardFormat.save(1);
    Key::WildcardFrom.save(s("1"));
    Key::WildcardTo.save(s("3"));
    run([&](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), s("#236"));
        EXPECT_EQ(control<QLineEdit>(dialog, "txtWildcard(0)")->text(), s("http://"));
        EXPECT_TRUE(control<QCheckBox>(dialog, "chkFormat")->isChecked());
        QTest::keyClicks(control<QLineEdit>(dialog, "txtWildcard(0)"), s("x.example/bild***.gif"));
        EXPECT_EQ(list(dialog), s("http://x.example/bild001.gif;http://x.example/bild002.gif;"
                                  "http://x.example/bild003.gif"));
        auto *format = control<QCheckBox>(dialog, "chkFormat");
        QTest::mouseClick(format, Qt::LeftButton, {}, QPoint(6, format->height() / 2));
        EXPECT_EQ(list(dialog), s("http://x.example/bild1.gif;http://x.example/bild2.gif;http://x.example/bild3.gif"));
        EXPECT_EQ(Key::WildcardFormat.value(), s("0"));
        QTest::mouseClick(control<QPushButton>(dialog, "cmdClose(0)"), Qt::LeftButton);
    });
    EXPECT_EQ(view.texts.value(Control::txtURL),
              s("http://x.example/bild1.gif;http://x.example/bild2.gif;http://x.example/bild3.gif"));
}

TEST_F(Wildcards, TheRangeBoxesTakeDigitsOnlyAndStoreWhatTheyTake)
{
    run([&](QDialog &dialog) {
        auto *from = control<QLineEdit>(dialog, "txtWildcard(2)");
        auto *to = control<QLineEdit>(dialog, "txtWildcard(3)");
        QTest::keyClicks(control<QLineEdit>(dialog, "txtWildcard(0)"), s("x/b*.gif"));
        // The stored defaults: from 0 to 9, the lone "0" selected so that typing replaces it.
        EXPECT_EQ(from->text(), s("0"));
        EXPECT_EQ(from->selectedText(), s("0"));
        EXPECT_EQ(to->text(), s("9"));

        const struct {
            QLineEdit *box;
            const char *typed;
            const char *shown;
        } keys[] = {
            // The point never arrives; a letter neither.
            {from, "1.000", "1000"},
            {to, "12a", "12"},
        };
        for (const auto &k : keys) {
            SCOPED_TRACE(k.typed);
            k.box->clear();
            QTest::keyClicks(k.box, s(k.typed));
            EXPECT_EQ(k.box->text(), s(k.shown));
        }
        EXPECT_EQ(list(dialog), QString());
        EXPECT_EQ(Key::WildcardFrom.value(), s("1000"));
        EXPECT_EQ(Key::WildcardTo.value(), s("12"));

        // Pasting goes past the key filter: a point is dropped, a letter beeps and is undone.
        from->selectAll();
        QApplication::clipboard()->setText(s("1.1"));
        from->paste();
        EXPECT_EQ(from->text(), s("11"));
        EXPECT_EQ(list(dialog), s("http://x/b11.gif;http://x/b12.gif"));
        from->selectAll();
        QApplication::clipboard()->setText(s("7x"));
        from->paste();
        EXPECT_EQ(from->text(), s("11"));
        // Emptied, a box holds "0" again.
        to->clear();
        EXPECT_EQ(to->text(), s("0"));
        EXPECT_EQ(Key::WildcardTo.value(), s("0"));
    });
}
// An address of 1,000 characters typed key by key: the list is built once the keys pause, not on every
// key, and shows one address on each line; taking it over at once takes the list of the last key.
TEST_F(Wildcards, TheListIsBuiltOnceTypingPausesAndTakingItOverNeverWaits)
{
    const QString typed = s("http://x.example/") + QString(1000 - 17 - 7, u'a') + s("***.jpg");
    ASSERT_EQ(typed.size(), 1000);
    run([&](QDialog &dialog) {
        auto *address = control<QLineEdit>(dialog, "txtWildcard(0)");
        auto *box = control<QPlainTextEdit>(dialog, "txtWildcard(1)");
        address->clear();
        waitForList(dialog);
        QSignalSpy rebuilt(box, &QPlainTextEdit::textChanged);
        QTest::keyClicks(address, typed);
        EXPECT_EQ(rebuilt.count(), 0);
        // Lists of this size are compared without printing them.
        EXPECT_TRUE(list(dialog) == GenerateWildcards(typed, 0, 9, false));
        EXPECT_LE(rebuilt.count(), 2);
        EXPECT_EQ(box->blockCount(), 10);
        EXPECT_TRUE(box->document()->firstBlock().text() == typed.left(typed.indexOf(u'*')) + s("0.jpg;"));
        QTest::keyClicks(address, s("x"));
        QTest::mouseClick(control<QPushButton>(dialog, "cmdClose(0)"), Qt::LeftButton);
    });
    EXPECT_TRUE(view.texts.value(Control::txtURL) == GenerateWildcards(typed + u'x', 0, 9, false));
}

// A list longer than the address box can show at once is not built: the box says why and nothing can
// be taken over until the range or the address is shorter.
TEST_F(Wildcards, AListTooLongIsRefusedWithANoteUntilItIsShorter)
{
    Key::WildcardFrom.save(s("1"));
    Key::WildcardTo.save(s("2000"));
    const QString pattern = s("http://x.example/") + QString(1000, u'a') + s("****.jpg");
    run([&](QDialog &dialog) {
        auto *box = control<QPlainTextEdit>(dialog, "txtWildcard(1)");
        auto *take = control<QPushButton>(dialog, "cmdClose(0)");
        control<QLineEdit>(dialog, "txtWildcard(0)")->setText(pattern);
        EXPECT_EQ(list(dialog).size(), 0);
        EXPECT_EQ(box->placeholderText(), LangText(265).replace(s("VAR"), QString::number(MaxWildcardListLength)));
        EXPECT_FALSE(take->isEnabled());
        control<QLineEdit>(dialog, "txtWildcard(3)")->setText(s("200"));
        EXPECT_TRUE(list(dialog) == GenerateWildcards(pattern, 1, 200, false));
        EXPECT_TRUE(box->placeholderText().isEmpty());
        EXPECT_TRUE(take->isEnabled());
    });
}

// Ticked through the accessibility interface, as a screen reader or a test robot ticks it, the zero
// filling changes the list and is stored as after a click; so does every box of the window.
TEST_F(Wildcards, TheZeroFillingFollowsATickThroughTheAccessibilityInterface)
{
    std::unique_ptr<FrmWildcards> window;
    const auto open = [&]() -> QWidget * {
        window.reset();
        for (const SettingKey *key : {&Key::WildcardFormat, &Key::WildcardFrom, &Key::WildcardTo})
            key->remove();
        Key::WildcardFrom.save(s("1"));
        Key::WildcardTo.save(s("3"));
        window = std::make_unique<FrmWildcards>(engine, nullptr);
        window->show();
        control<QLineEdit>(*window, "txtWildcard(0)")->setText(s("http://x/bild***.gif"));
        waitForList(*window);
        return window.get();
    };
    open();
    QAccessibleInterface *box = QAccessible::queryAccessibleInterface(control<QCheckBox>(*window, "chkFormat"));
    box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(list(*window), s("http://x/bild001.gif;http://x/bild002.gif;http://x/bild003.gif"));
    EXPECT_EQ(Key::WildcardFormat.value(), s("1"));

    EXPECT_EQ(ButtonsDeafToAToggle(open, StoredSettingsText, [&] { waitForList(*window); }), QStringList());
}
} // namespace
