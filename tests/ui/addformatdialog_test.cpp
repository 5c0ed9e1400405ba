/*
 * Tests the trimming of typed file extensions and the add-format dialog that the settings dialog
 * opens from its cmdAddFormat button. AddFormatTest queues a script on ScriptedWindows before the
 * click. When frmAddFormat opens, the script types the text, notes whether OK is enabled and what
 * the result label shows, and then closes the dialog. The tests then read back the cboFormat
 * entries, the selection and the profile's working list. They check that none of this reaches the
 * stored key before Apply.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "configdialogfixture.h"
#include "core/langtext.h"
#include "core/settingkeys.h"
#include "support/qtprinters.h"
#include "support/scriptedwindows.h"
#include "ui/addformatdialog.h"
#include "ui/mainwindow.h"

namespace {
// From these cases: dots, slashes, colons and backslashes go, while letters, digits, '-', '_',
// spaces, '*' and small umlauts stay. Capital umlauts and 'ß' are dropped, and "..." trims to
// nothing.
TEST(TrimAlphaNumeric, KeepsOnlyTheAllowedCharactersInOrder)
{
    const struct {
        const char16_t *in, *out;
    } cases[] = {
        {u"jpg", u"jpg"},
        {u".jpg", u"jpg"},
        {u"J-P_G 2*", u"J-P_G 2*"},
        {u"...", u""},
        {u"\u00e4\u00f6\u00fc", u"\u00e4\u00f6\u00fc"},
        {u"\u00c4\u00d6\u00dc\u00df", u""},
        {u"t.a/r:g\\z", u"targz"},
        {u"", u""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.in).toStdString());
        EXPECT_EQ(TrimAlphaNumeric(QString::fromUtf16(c.in)), QString::fromUtf16(c.out));
    }
}

class AddFormatTest : public ConfigDialogFixture
{
protected:
    // Types text into frmAddFormat and presses OK when it is available, else Cancel.
    void add(const QString &text)
    {
        // The script must be queued before the click, because the click opens the dialog modally
        // and the script runs once it stands.
        windows.scripts.enqueue([this, text](QDialog &d) {
            d.findChild<QLineEdit *>(QStringLiteral("txtNewFormat"))->setText(text);
            // Read before any click, so a test can tell whether OK was offered for the typed text.
            okWasEnabled = d.findChild<QPushButton *>(QStringLiteral("cmdOK"))->isEnabled();
            shownResult = d.findChild<QLabel *>(QStringLiteral("lblText(1)"))->text();
            // Clicking Cancel when OK is disabled still closes the dialog, so the click below
            // always returns.
            d.findChild<QPushButton *>(okWasEnabled ? QStringLiteral("cmdOK") : QStringLiteral("cmdCancel"))->click();
        });
        dialog->findChild<QPushButton *>(QStringLiteral("cmdAddFormat"))->click();
    }
    QComboBox *formats() { return dialog->findChild<QComboBox *>(QStringLiteral("cboFormat")); }
    QStringList entries()
    {
        QStringList list;
        for (int i = 0; i < formats()->count(); ++i)
            list.append(formats()->itemText(i));
        return list;
    }

    ScriptedWindows windows;
    bool okWasEnabled = false;
    QString shownResult;
};

// "JPG" does not match the existing "jpg", so it is added as a third entry and selected. The
// working list grows to "|gif|jpg|JPG" and Apply is enabled, but the stored key keeps its old
// value until Apply.
TEST_F(AddFormatTest, CapitalsAddASecondEntryBesideTheSmallOne)
{
    Key::SupportedFormats(0)->save(QStringLiteral("|gif|jpg"));
    open();
    add(QStringLiteral("JPG"));
    EXPECT_EQ(windows.shown, QStringList{QStringLiteral("frmAddFormat")});
    EXPECT_EQ(entries(), QStringList({QStringLiteral("gif"), QStringLiteral("jpg"), QStringLiteral("JPG")}));
    EXPECT_EQ(formats()->currentText(), QStringLiteral("JPG"));
    EXPECT_EQ(dialog->ProfileFormats(0), QStringLiteral("|gif|jpg|JPG"));
    EXPECT_TRUE(dialog->findChild<QPushButton *>(QStringLiteral("cmdApply"))->isEnabled());
    EXPECT_EQ(Key::SupportedFormats(0)->value(), QStringLiteral("|gif|jpg"));
}

// ".jpg" trims to "jpg", which is already present. No entry is added, the existing one is
// selected, and text 212 names it with VAR replaced.
TEST_F(AddFormatTest, ADottedExistingExtensionSelectsTheExistingEntry)
{
    Key::SupportedFormats(0)->save(QStringLiteral("|gif|jpg|png"));
    open();
    add(QStringLiteral(".jpg"));
    EXPECT_EQ(entries().size(), 3);
    EXPECT_EQ(formats()->currentText(), QStringLiteral("jpg"));
    EXPECT_EQ(shownResult, LangText(212).replace(QLatin1String("VAR"), QStringLiteral("jpg")));
}

// "..." trims to an empty string, so OK stays disabled, the script cancels and the list is
// unchanged.
TEST_F(AddFormatTest, AnInputWithoutAnAllowedCharacterCannotBeTaken)
{
    open();
    const QStringList before = entries();
    add(QStringLiteral("..."));
    EXPECT_FALSE(okWasEnabled);
    EXPECT_EQ(entries(), before);
}

// Profile 4 holds one extension. The first No to the question keeps it, and the Yes removes it.
// With the list empty, both the combo box and the remove button are disabled, and Apply stores an
// empty string rather than leaving the key unset.
TEST_F(AddFormatTest, RemovingTheLastExtensionStoresAnEmptyList)
{
    Key::FileFormatProfile.save(4);
    Key::SupportedFormats(4)->save(QStringLiteral("|zip"));
    open();
    auto *remove = dialog->findChild<QPushButton *>(QStringLiteral("cmdRemoveFormat"));
    messages.answers.enqueue(MsgAnswer::No);
    remove->click();
    EXPECT_EQ(entries(), QStringList{QStringLiteral("zip")});

    messages.answers.enqueue(MsgAnswer::Yes);
    remove->click();
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_FALSE(formats()->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_EQ(messages.shown.constLast().icon, MsgIcon::Question);
    dialog->findChild<QPushButton *>(QStringLiteral("cmdApply"))->click();
    EXPECT_EQ(Key::SupportedFormats(4)->value(), QString());
    EXPECT_EQ(Stored(Section::Settings, "SupportedFormats4"), QString());
}

// Each profile keeps its own working list in the dialog: "webp", added to profile 0, is still
// there after switching to profile 2 and back, without Apply.
TEST_F(AddFormatTest, ChoosingAnotherProfileShowsItsWorkingList)
{
    open();
    add(QStringLiteral("webp"));
    auto *profiles = dialog->findChild<QComboBox *>(QStringLiteral("cboProfile"));
    profiles->setCurrentIndex(2);
    EXPECT_EQ(entries().first(), QStringLiteral("mpeg"));
    profiles->setCurrentIndex(0);
    EXPECT_EQ(entries().constLast(), QStringLiteral("webp"));
}
} // namespace
