/*
 * Tests RemoveListRows and ClearFoundList on an engine whose view is a RecordingView that keeps
 * the texts and enabled states these operations set. add() appends a row with a fixed page and
 * dimensions, and addresses() reads the list back. expectFileInfoReset checks the common result of
 * both operations: the three file-info labels get their texts and are disabled, and the preview is
 * cleared exactly once.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "lists/foundlistops.h"
#include "support/qtprinters.h"
#include "support/recordingview.h"
#include "support/testappdir.h"

namespace {
class FoundListOps : public ::testing::Test
{
protected:
    TestAppDir app;
    RecordingView view;
    Engine engine{&view};

    void add(const char *address, const char *size, bool selected)
    {
        const FoundFile file{QString::fromUtf8(address), QStringLiteral("http://h/page.html"), QString::fromUtf8(size),
                             QStringLiteral("10"), QStringLiteral("20")};
        engine.found.appendRow(file, file.Address, selected);
    }
    QStringList addresses() const
    {
        QStringList rows;
        for (int i = 0; i < engine.found.count(); ++i)
            rows.append(engine.found.record(i).Address);
        return rows;
    }
    void expectFileInfoReset() const
    {
        EXPECT_EQ(view.texts.value(Control::lblFileInfo0), QStringLiteral("#137"));
        EXPECT_EQ(view.texts.value(Control::lblFileInfo1), QStringLiteral("#138"));
        EXPECT_EQ(view.texts.value(Control::lblFileInfo2), QStringLiteral("#139"));
        for (Control c : {Control::lblFileInfo0, Control::lblFileInfo1, Control::lblFileInfo2})
            EXPECT_FALSE(view.enabled.value(c, true));
        EXPECT_EQ(view.previewClears, 1);
    }
};

TEST_F(FoundListOps, RemovingTheSelectedMiddleRowMovesTheLaterRecordUp)
{
    add("http://h/1.gif", "1", false);
    add("http://h/2.gif", "2", true);
    add("http://h/3.gif", "3", false);
    // An index of -1 removes the selected rows. A non-negative index removes the row with that
    // number regardless of selection.
    RemoveListRows(engine, -1);
    EXPECT_EQ(addresses(), (QStringList{QStringLiteral("http://h/1.gif"), QStringLiteral("http://h/3.gif")}));
    // The record and the shown text move up together, and the removed address disappears from the
    // lookup as well.
    EXPECT_EQ(engine.found.record(1).Size, QStringLiteral("3"));
    EXPECT_EQ(engine.found.rowText(1), QStringLiteral("http://h/3.gif"));
    EXPECT_FALSE(engine.found.containsAddress(QStringLiteral("http://h/2.gif")));
    expectFileInfoReset();
    EXPECT_TRUE(view.enabled.value(Control::cmdGrab));
    EXPECT_TRUE(view.enabled.value(Control::cmdClearList));
}

TEST_F(FoundListOps, RemovingRowsByNumberOrSelection)
{
    struct Case {
        const char *what;
        int index;
        bool selected[4];
        const char *left;
    };
    const Case cases[] = {
        {"none selected", -1, {false, false, false, false}, "0123"},
        {"every other one", -1, {true, false, true, false}, "13"},
        {"two at the end", -1, {false, false, true, true}, "01"},
        {"by number", 2, {true, true, true, true}, "013"},
        {"all", -1, {true, true, true, true}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        engine.found.clear();
        for (int i = 0; i < 4; ++i)
            add(QStringLiteral("http://h/%1").arg(i).toUtf8().constData(), "1", c.selected[i]);
        // A fresh view for each case makes the preview clear count cover this removal alone.
        view = RecordingView();
        RemoveListRows(engine, c.index);
        QString left;
        // Each address ends in its row number, so "13" means rows 1 and 3 remain.
        for (const QString &a : addresses())
            left += a.back();
        EXPECT_EQ(left, QString::fromUtf8(c.left));
        expectFileInfoReset();
        EXPECT_EQ(view.enabled.value(Control::cmdGrab), !left.isEmpty());
    }
    // An empty list reads as one empty record.
    EXPECT_EQ(engine.found.record(0), FoundFile());
    EXPECT_FALSE(view.enabled.value(Control::cmdClearList, true));
}

TEST_F(FoundListOps, ClearingIsOnlyOfferedWhileNothingRuns)
{
    for (bool scanning : {false, true}) {
        SCOPED_TRACE(scanning);
        engine.found.clear();
        add("http://h/1.gif", "1", true);
        add("http://h/2.gif", "1", false);
        engine.scan.IsScanning = scanning;
        // Removing row 0 leaves one row, so grabbing stays possible. Clearing is offered only
        // while no scan and no download runs.
        RemoveListRows(engine, 0);
        EXPECT_TRUE(view.enabled.value(Control::cmdGrab));
        EXPECT_EQ(view.enabled.value(Control::cmdClearList), !scanning);
    }
    engine.scan.IsScanning = false;
    engine.flags.IsDownloading = true;
    add("http://h/3.gif", "1", false);
    RemoveListRows(engine, 0);
    EXPECT_FALSE(view.enabled.value(Control::cmdClearList));
    engine.flags.IsDownloading = false;
}

TEST_F(FoundListOps, ClearingEmptiesTheListButKeepsTheScanCounters)
{
    add("http://h/1.gif", "1000", true);
    add("http://h/2.gif", "2000", false);
    engine.scan.FoundFileCount = 2;
    engine.scan.FoundBytesTotal = 3000;
    engine.scan.SelectedBytesTotal = 1000;
    // Clearing resets the list, the selection and the selected byte total. The scan's found-file
    // and byte counters keep their values.
    ClearFoundList(engine);
    EXPECT_EQ(engine.found.count(), 0);
    EXPECT_EQ(engine.found.record(0), FoundFile());
    EXPECT_EQ(engine.found.selectedCount(), 0);
    EXPECT_EQ(engine.scan.SelectedBytesTotal, 0);
    EXPECT_EQ(engine.scan.FoundFileCount, 2);
    EXPECT_EQ(engine.scan.FoundBytesTotal, 3000);
    EXPECT_EQ(view.texts.value(Control::lblFoundPics), QStringLiteral("0#9 (0 MB)"));
    EXPECT_FALSE(view.enabled.value(Control::cmdGrab, true));
    EXPECT_FALSE(view.enabled.value(Control::cmdClearList, true));
    expectFileInfoReset();
    // The next file becomes record 0.
    add("http://h/3.gif", "1", true);
    // After clearing, numbering starts again at 0.
    EXPECT_EQ(engine.found.record(0).Address, QStringLiteral("http://h/3.gif"));
}
} // namespace
