/*
 * Checks the about box in three ways: how the version string is built, that every label shows its
 * language text and fits inside the box for each language and view, and that the help menu opens
 * the box modally. The text test saves Language and View before each start(), because the program
 * reads them when it starts. It then calls program.reset(), so the next pass starts again from the
 * new pair. The menu test polls the top-level widgets with a timer, because the modal box blocks
 * trigger() until it is closed.
 */
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "core/constants.h"
#include "core/langtext.h"
#include "core/settingkeys.h"
#include "programfixture.h"
#include "ui/aboutbox.h"
#include "ui/mainwindow.h"

namespace {
// The revision part is left out only when it is zero. So (2,0,0) gives "Vantrel 2.0", while a zero
// minor part is still written.
TEST(AboutBoxVersion, TheRevisionShowsOnlyWhenItIsNotZero)
{
    EXPECT_EQ(AboutBox::VersionText(2, 0, 0), QStringLiteral("Vantrel 2.0"));
    EXPECT_EQ(AboutBox::VersionText(2, 1, 3), QStringLiteral("Vantrel 2.1.3"));
    EXPECT_EQ(AboutBox::VersionText(10, 12, 0), QStringLiteral("Vantrel 10.12"));
}

using AboutBoxTexts = ShippedTexts;

TEST_F(AboutBoxTexts, EveryTextStandsWholeInBothLanguagesAndBothLooks)
{
    // Each label's object name, paired with the number of the language text it must show.
    const struct {
        const char *label;
        int text;
    } labels[] = {{"lblDescription", 80}, {"lblCredits", 81},  {"lblThanks", 144}, {"lblFeedback", 86},
                  {"lblWeb", 82},         {"lblWarranty", 84}, {"lblBuilt", 85}};
    for (const char *language : {"Deutsch", "English"}) {
        for (const char *view : {"0", "1"}) {
            SCOPED_TRACE(std::string(language) + " View " + view);
            // Both saves must come before start(), which reads them. Saving after start() would
            // leave the box in the previous pass's language and look.
            Key::Language.save(QLatin1String(language));
            Key::View.save(QLatin1String(view));
            ASSERT_TRUE(start());
            // Without an owner, so that the box is gone before the program that the loop ends.
            AboutBox box;
            box.show();
            // Showing the box and running the events lets the layout give every label its real
            // geometry before the sizes below are measured.
            QApplication::processEvents();

            EXPECT_EQ(box.windowTitle(), LangText(87) + QStringLiteral("Vantrel"));
            auto *version = box.findChild<QLabel *>(QStringLiteral("lblVersion"));
            EXPECT_EQ(version->text(),
                      AboutBox::VersionText(Product::VersionMajor, Product::VersionMinor, Product::VersionRevision));
            for (const auto &l : labels)
                EXPECT_EQ(box.findChild<QLabel *>(QLatin1String(l.label))->text(), LangText(l.text)) << l.label;
            auto *link = box.findChild<QLabel *>(QStringLiteral("lblURL"));
            EXPECT_TRUE(link->openExternalLinks());
            EXPECT_EQ(link->text(), QStringLiteral("<a href=\"%1\">%1</a>").arg(LangText(83)));
            EXPECT_EQ(box.findChild<QPushButton *>(QStringLiteral("cmdOK"))->text(), LangText(43));

            // Labels with no text are skipped. Every other label must be visible, at least as tall
            // as its text needs at its current width, not wider than that width if it does not
            // wrap, and wholly inside the box.
            for (const QLabel *label : box.findChildren<QLabel *>()) {
                if (label->text().isEmpty())
                    continue;
                SCOPED_TRACE(label->objectName().toStdString());
                EXPECT_TRUE(label->isVisible());
                EXPECT_GE(label->height(), label->heightForWidth(label->width()));
                if (!label->wordWrap()) {
                    EXPECT_LE(label->sizeHint().width(), label->width());
                }
                EXPECT_TRUE(box.rect().contains(label->geometry()));
            }
            box.close();
            program.reset();
        }
    }
}

TEST_F(AboutBoxTexts, TheHelpMenuShowsTheBoxModally)
{
    ASSERT_TRUE(start());
    QString shown;
    bool modal = false;
    // Closes the box as soon as it stands, so that the test never waits on it.
    QTimer closer;
    // The box runs its own event loop inside trigger(), so this timer is the only code that can
    // look at it and close it.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmInfo") && w->isVisible()) {
                // Recorded while the box still stands, since no modal widget is active once it
                // closes.
                shown = QApplication::activeModalWidget() ? QApplication::activeModalWidget()->objectName() : QString();
                modal = w->isModal();
                w->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
                // Stopping here keeps a later tick from clicking again on a box that is closing.
                closer.stop();
            }
    });
    closer.start(10);
    // Returns only after the timer has clicked OK, so the values checked below are the ones caught
    // while the box was open.
    child<QAction>(QStringLiteral("ml_infos"))->trigger();
    EXPECT_EQ(shown, QStringLiteral("frmInfo"));
    EXPECT_TRUE(modal);
}
} // namespace
