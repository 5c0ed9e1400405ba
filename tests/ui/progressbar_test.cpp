/*
 * Checks clsProgressBar on its own: values outside its range are ignored, and creating it without
 * a container emits an error and leaves no bar. It also checks the two bars the main window places
 * over hidden marker labels, their colours and style, and that the view's progress calls reach
 * them.
 */
#include <QLabel>
#include <QSignalSpy>

#include "programfixture.h"
#include "ui/mainwindow.h"
#include "widgets/progressbar.h"

namespace {
TEST(ProgressBar, AValueOutsideTheRangeChangesNothing)
{
    QWidget container;
    clsProgressBar bar;
    // There is no bar before CreateProgressBar, so the value stays 0.
    bar.setValue(30);
    EXPECT_EQ(bar.Value(), 0);
    // Creates the bar inside container at (4, 5), sized 100x12, with a range of 0 to 100.
    ASSERT_TRUE(bar.CreateProgressBar(&container, 4, 5, 100, 12, 0, 100, 10));
    EXPECT_EQ(bar.bar()->parentWidget(), &container);
    EXPECT_EQ(bar.bar()->geometry(), QRect(4, 5, 100, 12));
    const struct {
        int set, shown;
    } steps[] = {{40, 40}, {101, 40}, {100, 100}, {-1, 100}, {0, 0}};
    for (const auto &s : steps) {
        bar.setValue(s.set);
        EXPECT_EQ(bar.Value(), s.shown) << s.set;
    }
}

TEST(ProgressBar, WithoutAContainerItReportsAnError)
{
    clsProgressBar bar;
    QSignalSpy errors(&bar, &clsProgressBar::Error);
    EXPECT_FALSE(bar.CreateProgressBar(nullptr, 0, 0, 10, 10, 0, 100, 0));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.at(0).at(0).toString(), QStringLiteral("Couldn't create progressbar"));
    EXPECT_EQ(bar.bar(), nullptr);
}

using MainProgressBars = ProgramFixture;

TEST_F(MainProgressBars, TheBarsStandOverTheirMarkersInTheirColours)
{
    ASSERT_TRUE(start());
    const struct {
        clsProgressBar *bar;
        const char *marker;
    } bars[] = {{window().ProgressBar(), "lblProgBarPos(0)"}, {window().ProgressBar3(), "lblProgBarPos(2)"}};
    for (const auto &b : bars) {
        SCOPED_TRACE(b.marker);
        ASSERT_NE(b.bar, nullptr);
        auto *marker = child<QLabel>(QLatin1String(b.marker));
        // The marker only lends its parent and geometry: it stays hidden while the bar covers the
        // same rectangle.
        EXPECT_FALSE(marker->isVisible());
        EXPECT_EQ(b.bar->bar()->parentWidget(), marker->parentWidget());
        EXPECT_EQ(b.bar->bar()->geometry(), marker->geometry());
        EXPECT_EQ(b.bar->bar()->maximum(), 100);
        EXPECT_EQ(b.bar->BackColor(), QColor(0xE0, 0xE0, 0xE0));
        EXPECT_EQ(b.bar->BarColor(), QColor(0x00, 0x00, 0x80));
        EXPECT_TRUE(b.bar->SmoothScrolling());
        EXPECT_FALSE(b.bar->Vertical());
    }
    // The third bar sits inside the preview box, and setPreviewProgress drives it separately from
    // the main bar.
    EXPECT_EQ(window().ProgressBar3()->bar()->parentWidget()->objectName(), QStringLiteral("picPreview"));
    window().view().setProgress(60);
    window().view().setPreviewProgress(25);
    EXPECT_EQ(window().ProgressBar()->Value(), 60);
    EXPECT_EQ(window().ProgressBar3()->Value(), 25);
}
} // namespace
