#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "core/settingkeys.h"
#include "engine/engine.h"
#include "support/qtprinters.h"
#include "support/recordingview.h"
#include "support/scriptedwindows.h"
#include "support/testappdir.h"
#include "tools/frmwildcards.h"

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
    static QString list(QDialog &dialog) { return control<QPlainTextEdit>(dialog, "txtWildcard(1)")->toPlainText(); }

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
} // namespace
