/*
 * Checks StopAll and EndDownload against a RecordingView, which records the enabled states, texts,
 * captions and progress values set on it. The first test shows which controls each operation
 * enables, based on the level text, the found rows and their selection, and the number of exchange
 * list entries. The second test shows that EndDownload resets caption, progress bar and loaded
 * label only when ResetBar is "1" or the wizard is active. In every case it clears the received
 * bytes and the downloading flag.
 */
#include <gtest/gtest.h>

#include "core/settingkeys.h"
#include "engine/engine.h"
#include "engine/stopreset.h"
#include "support/qtprinters.h"
#include "support/recordingview.h"
#include "support/testappdir.h"

namespace {
// The rules of both operations that depend on the window's state and on setting ResetBar.
class StopReset : public ::testing::Test
{
protected:
    TestAppDir app{{{9, QStringLiteral(" found")}, {134, QStringLiteral("VAR1 of VAR2")}}};
    RecordingView view;
    Engine engine{&view};

    // The second test saves ResetBar, and removing the key keeps that value out of other tests.
    void TearDown() override { Key::ResetBar.remove(); }

    // Replaces the found list with count rows of size "1". Only the first selected rows are
    // selected.
    void rows(int count, int selected)
    {
        engine.found.clear();
        for (int i = 0; i < count; ++i) {
            const QString address = QStringLiteral("http://a.example/%1.jpg").arg(i);
            engine.found.appendRow(FoundFile{address, {}, QStringLiteral("1"), {}, {}}, address, i < selected);
        }
    }
};

TEST_F(StopReset, LevelOnlyPreviewAndTheExchangeButtonFollowTheWindow)
{
    struct Case {
        const char *level;
        int rows;
        int selected;
        int exchangeEntries;
        bool levelOnly;
        bool preview;
    };
    // Level "0" enables preview but not level-only, "2" enables level-only but disables preview,
    // and "1" enables both. The clear-list button is enabled exactly when there are rows, whatever
    // is selected.
    const Case cases[] = {
        {"0", 3, 1, 0, false, true},
        {"2", 3, 2, 0, true, false},
        {"1", 3, 0, 4, true, true},
        {"0", 0, 0, 1, false, true},
    };
    // Both operations must give the same enabled states for every case.
    for (void (*operation)(Engine &) : {&StopAll, &EndDownload}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(operation == &StopAll ? "StopAll " : "EndDownload ") + c.level);
            // Clearing the map lets contains() see only what this call set.
            view.enabled.clear();
            view.texts[Control::txtLevel] = QString::fromUtf8(c.level);
            view.entries[Control::lstExchange] = c.exchangeEntries;
            rows(c.rows, c.selected);
            operation(engine);

            EXPECT_EQ(view.enabled.value(Control::chkLevelOnly), c.levelOnly);
            EXPECT_EQ(view.enabled.value(Control::chkPreview), c.preview);
            // An empty exchange list leaves its button as it was.
            EXPECT_EQ(view.enabled.contains(Control::exchangeApply), c.exchangeEntries > 0);
            EXPECT_EQ(view.enabled.value(Control::exchangeApply), c.exchangeEntries > 0);
            EXPECT_EQ(view.enabled.value(Control::cmdClearList), c.rows > 0);
        }
    }
}

TEST_F(StopReset, EndDownloadResetsTheDownloadDisplaysOnlyWithResetBar)
{
    struct Case {
        const char *resetBar;
        bool wizard;
        QString caption;
        int bar;
        QString loaded;
    };
    // With ResetBar "0" and no wizard, the display keeps "Vantrel - 100%", bar 100 and the old "7
    // of 9". ResetBar "1" or an active wizard resets them to "Vantrel", 0 and "0 of 0".
    const Case cases[] = {
        {"1", false, QStringLiteral("Vantrel"), 0, QStringLiteral("0 of 0")},
        {"0", false, QStringLiteral("Vantrel - 100%"), 100, QStringLiteral("7 of 9")},
        {"0", true, QStringLiteral("Vantrel"), 0, QStringLiteral("0 of 0")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.resetBar) + (c.wizard ? " wizard" : ""));
        Key::ResetBar.save(QString::fromUtf8(c.resetBar));
        engine.scan.WizardActive = c.wizard;
        // Nonzero bytes show that EndDownload sets them to zero in every case.
        engine.scan.ReceivedBytes = 500;
        view.texts[Control::lblDownloadedPics] = QStringLiteral("7 of 9");
        view.captions.clear();
        view.progress.clear();
        EndDownload(engine);

        // last() is the final value set during the call, after any earlier ones.
        EXPECT_EQ(view.captions.last(), c.caption);
        EXPECT_EQ(view.progress.last(), c.bar);
        EXPECT_EQ(view.texts.value(Control::lblDownloadedPics), c.loaded);
        EXPECT_EQ(view.texts.value(Control::lblFoundPics), QStringLiteral("0 found (0 MB)"));
        EXPECT_EQ(engine.scan.ReceivedBytes, 0);
        EXPECT_FALSE(engine.flags.IsDownloading);
    }
    engine.scan.WizardActive = false;
}
} // namespace
