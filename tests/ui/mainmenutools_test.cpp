/*
 * Checks the tools reached from the main window's menus: the non-modal exchange window, the
 * renaming of its categories when the language changes, the modal update window fetching a version
 * file, and the wildcard generator filling the address box. The update and wildcard windows are
 * driven by code queued before their trigger, because those triggers return only once the window
 * closes.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "programfixture.h"
#include "core/settingkeys.h"
#include "engine/engine.h"
#include "scan/addresslist.h"
#include "support/httpfixture.h"
#include "support/qtprinters.h"
#include "tools/exchangesites.h"
#include "tools/frmexchange.h"
#include "tools/wildcards.h"
#include "ui/mainwindow.h"

namespace {
using ToolMenus = ProgramFixture;

QList<FrmExchange *> exchangeWindows()
{
    // Collects the visible exchange windows among the application's top-level widgets, so a closed
    // one is not counted.
    QList<FrmExchange *> open;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *exchange = qobject_cast<FrmExchange *>(w); exchange && exchange->isVisible())
            open.append(exchange);
    return open;
}

TEST_F(ToolMenus, FindPicturesOpensOneExchangeWindowBesideTheMainWindow)
{
    ASSERT_TRUE(start());
    // A second trigger while the window is open must not add another window.
    child<QAction>(QStringLiteral("ml_FindPictures"))->trigger();
    child<QAction>(QStringLiteral("ml_FindPictures"))->trigger();
    ASSERT_EQ(exchangeWindows().size(), 1);
    FrmExchange *exchange = exchangeWindows().first();
    EXPECT_FALSE(exchange->isModal());
    EXPECT_EQ(exchange->windowTitle(), QStringLiteral("Deutsch-57"));
    EXPECT_TRUE(program->engine().flags.ExchangeOpen);
    // Closing the window clears ExchangeOpen; further down, quitting also closes an open window.
    exchange->close();
    EXPECT_FALSE(program->engine().flags.ExchangeOpen);
    EXPECT_TRUE(exchangeWindows().isEmpty());

    child<QAction>(QStringLiteral("ml_FindPictures"))->trigger();
    ASSERT_EQ(exchangeWindows().size(), 1);
    child<QAction>(QStringLiteral("ml_quit"))->trigger();
    EXPECT_TRUE(exchangeWindows().isEmpty());
}

TEST_F(ToolMenus, ANewLanguageRenamesTheCategoriesAndKeepsTheChoice)
{
    writeLanguage(QStringLiteral("English"));
    ASSERT_TRUE(start());
    child<QAction>(QStringLiteral("ml_FindPictures"))->trigger();
    FrmExchange *exchange = exchangeWindows().first();
    QComboBox *categories = exchange->controls().cboExchange;
    // Index 4 is chosen before the language switch to show that the choice survives it.
    // ml_Language(1) is English, second in the sorted list after Deutsch.
    categories->setCurrentIndex(4);
    window().menu().ml_Language.at(1)->trigger();
    EXPECT_EQ(categories->itemText(0), QStringLiteral("English-58"));
    EXPECT_EQ(categories->currentIndex(), 4);
    // The chosen entry still gives category number "01" after renaming.
    EXPECT_EQ(GetCategoryNumber(categories->currentText()), QStringLiteral("01"));
    EXPECT_EQ(exchange->windowTitle(), QStringLiteral("English-57"));
}

TEST_F(ToolMenus, CheckForNewVersionShowsTheUpdateWindowModallyAndChecksAtOnce)
{
    HttpFixture site;
    site.page(QStringLiteral("/version.dat"), "7.0.0\n");
    Key::UpdateSite.save(site.url());
    ASSERT_TRUE(start());
    QString shown;
    // The zero-delay timer runs inside the event loop of the modal update window that the trigger
    // below opens. It waits until the first status label shows the result, records the window's
    // name and text, and closes the window so the trigger returns.
    QTimer::singleShot(0, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        HttpFixture::waitUntil([&] {
            return modal->findChild<QLabel *>(QStringLiteral("lblUpdate(1)"))
                ->text()
                .startsWith(QStringLiteral("Deutsch-16"));
        });
        shown = modal->objectName() + u' ' + modal->findChild<QLabel *>(QStringLiteral("lblUpdate(1)"))->text();
        modal->close();
    });
    child<QAction>(QStringLiteral("ml_CheckForNewVersion"))->trigger();
    EXPECT_EQ(shown, QStringLiteral("frmUpdate Deutsch-165"));
    // The version file was requested exactly once.
    EXPECT_EQ(site.hits(QStringLiteral("/version.dat")), 1);
    // The update site key is removed so later tests do not read this server's address.
    Key::UpdateSite.remove();
    // The program's connections end before the server does, which would otherwise wait for them.
    program.reset();
}
// The generator's list of 2,000 addresses, far past a line box's usual 32,767 characters, reaches the
// address box whole, and the scan takes every address of it.
TEST_F(ToolMenus, ALongWildcardListReachesTheAddressBoxWhole)
{
    Key::WildcardFrom.save(QStringLiteral("1"));
    Key::WildcardTo.save(QStringLiteral("2000"));
    Key::WildcardFormat.save(0);
    ASSERT_TRUE(start());
    const QString pattern = QStringLiteral("http://www.example.com/galerie/bilder/p****.jpg");
    // The queued script fills in the pattern in the generator window and closes it with
    // cmdClose(0), which passes the list to the address box.
    windows.scripts.enqueue([&](QDialog &dialog) {
        dialog.show();
        dialog.findChild<QLineEdit *>(QStringLiteral("txtWildcard(0)"))->setText(pattern);
        dialog.findChild<QPushButton *>(QStringLiteral("cmdClose(0)"))->click();
    });
    child<QAction>(QStringLiteral("ml_WildcardGen"))->trigger();
    // With From 1 and To 2000 the generator yields 2,000 addresses; the size check confirms the
    // list really is longer than 32,767 characters.
    const QString expected = GenerateWildcards(pattern, 1, 2000, false);
    ASSERT_GT(expected.size(), 32767);
    const QString taken = child<QLineEdit>(QStringLiteral("txtURL"))->text();
    EXPECT_EQ(taken.size(), expected.size());
    // Comparing with == keeps a failing check from printing both very long strings.
    EXPECT_TRUE(taken == expected);
    const AddressList addresses = NormaliseAddressList(taken);
    EXPECT_FALSE(addresses.invalidEntry.has_value());
    EXPECT_EQ(addresses.addresses.size(), 2000);
    // Index 1999 holds the last number, 2000, in place of the four stars.
    EXPECT_EQ(addresses.addresses.value(1999), QStringLiteral("http://www.example.com/galerie/bilder/p2000.jpg"));
}
} // namespace
