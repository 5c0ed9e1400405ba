/*
 * Checks the EngineView that the engine uses to reach the main window. It covers texts, enabled
 * states, values and checks addressed by Control, the window caption and progress bars, and the
 * holding back of per-file scan displays until the next redraw. It also checks the preview box
 * that a click in the found list fills from a local HTTP server. Each test starts the program
 * through ProgramFixture and reaches widgets by object name.
 */
#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include "core/langtext.h"
#include "core/settingkeys.h"
#include "download/preview.h"
#include "download/transferfile.h"
#include "engine/engine.h"
#include "programfixture.h"
#include "support/httpfixture.h"
#include "ui/mainwindow.h"
#include "widgets/progressbar.h"

namespace {
using MainView = ProgramFixture;

TEST_F(MainView, EveryControlTheEngineNamesIsFound)
{
    ASSERT_TRUE(start());
    EngineView &view = program->engine().view();
    // Every control listed takes a text. A probe written through the view must read back
    // unchanged, which fails for any Control the view cannot map to its widget.
    const Control withText[] = {
        Control::txtURL,       Control::cmdGrabURL,        Control::cmdScan,          Control::cmdGrab,
        Control::chkClearList, Control::chkLevelOnly,      Control::chkServerOnly,    Control::chkDirectDownload,
        Control::chkPreview,   Control::cmdClearList,      Control::lblFileInfo0,     Control::lblFileInfo1,
        Control::lblFileInfo2, Control::txtLevel,          Control::lblLevel,         Control::lblScanState,
        Control::lblFoundPics, Control::lblDownloadedPics, Control::ml_config,        Control::ml_CheckForNewVersion,
        Control::ml_LoadList,  Control::ml_Tools,          Control::ml_ResetConfig,   Control::ml_Wizard,
        Control::ml_ImportFav, Control::ml_FindnScan,      Control::ml_CreateLogfile,
    };
    for (Control c : withText) {
        SCOPED_TRACE(int(c));
        view.setText(c, QStringLiteral("Probe"));
        EXPECT_EQ(view.text(c), QStringLiteral("Probe"));
    }
    // Windows that do not exist are skipped quietly.
    view.setEnabled(Control::exchangeApply, false);
    // A window that does not exist reads as an empty string.
    EXPECT_EQ(view.text(Control::wizardSearchingCount), QString());
}

TEST_F(MainView, StatesReachWidgetsMenusAndBars)
{
    ASSERT_TRUE(start());
    EngineView &view = program->engine().view();
    // A menu is disabled through its menu action, a plain action directly.
    view.setEnabled(Control::ml_Tools, false);
    EXPECT_FALSE(child<QMenu>(QStringLiteral("ml_Tools"))->menuAction()->isEnabled());
    view.setEnabled(Control::ml_LoadList, false);
    EXPECT_FALSE(child<QAction>(QStringLiteral("ml_LoadList"))->isEnabled());
    // One Control stands for a group of radio buttons. Disabling it disables both buttons, and its
    // value is the index of the checked one.
    view.setEnabled(Control::optListDisplay, false);
    EXPECT_FALSE(child<QRadioButton>(QStringLiteral("optListDisplay(0)"))->isEnabled());
    EXPECT_FALSE(child<QRadioButton>(QStringLiteral("optListDisplay(1)"))->isEnabled());

    child<QRadioButton>(QStringLiteral("optListDisplay(1)"))->setChecked(true);
    EXPECT_EQ(view.value(Control::optListDisplay), 1);
    child<QScrollBar>(QStringLiteral("scrLevel"))->setValue(-7);
    EXPECT_EQ(view.value(Control::scrLevel), -7);
    child<QAction>(QStringLiteral("ml_CreateLogfile"))->setChecked(true);
    EXPECT_TRUE(view.isChecked(Control::ml_CreateLogfile));

    view.setCaption(QStringLiteral("Vantrel - 40%"));
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Vantrel - 40%"));
    view.setProgress(40);
    EXPECT_EQ(window().ProgressBar()->Value(), 40);
    // The view's quit reaches the fixture's counter instead of ending the test process.
    view.quit();
    EXPECT_EQ(processEnds, 1);
    // Released bars take no more values.
    view.setProgress(50);
}

// While a scan runs, what it changes for every file waits for the next redraw, at most every 50 ms;
// the engine reads back what it wrote at once, and once the scan has ended the window shows every
// last value before anything else happens.
TEST_F(MainView, TheScansLabelsCaptionAndProgressShowTheirLastValuesOnceItEnds)
{
    ASSERT_TRUE(start());
    Engine &engine = program->engine();
    EngineView &view = engine.view();
    auto *found = child<QLabel>(QStringLiteral("lblFoundPics"));
    auto *state = child<QLabel>(QStringLiteral("lblScanState"));
    view.setText(Control::lblFoundPics, QStringLiteral("before"));
    view.setProgress(0);

    // While IsScanning is set, the labels, caption and progress are held. The 300 rounds write far
    // faster than the redraw interval, so the labels cannot show them yet.
    engine.scan.IsScanning = true;
    for (int n = 1; n <= 300; ++n) {
        view.setText(Control::lblFoundPics, QStringLiteral("%1 found").arg(n));
        view.setText(Control::lblScanState, QStringLiteral("file %1").arg(n));
        // n / 3 reaches 100 at n = 300, which the bar shows once the wait is over.
        view.setCaption(QStringLiteral("Vantrel - %1%").arg(n / 3));
        view.setProgress(n / 3);
    }
    EXPECT_EQ(view.text(Control::lblFoundPics), QStringLiteral("300 found"));
    // The view already reports "300 found", but the label on screen still shows the value from
    // before the scan.
    EXPECT_EQ(found->text(), QStringLiteral("before"));
    // What is no per-file display changes at once.
    view.setText(Control::cmdScan, QStringLiteral("Stop"));
    EXPECT_EQ(child<QWidget>(QStringLiteral("cmdScan"))->property("text").toString(), QStringLiteral("Stop"));
    // The event loop shows the held values once the interval is over.
    EXPECT_TRUE(QTest::qWaitFor([&] { return found->text() == QStringLiteral("300 found"); }, 5000));
    EXPECT_EQ(state->text(), QStringLiteral("file 300"));
    EXPECT_EQ(window().ProgressBar()->Value(), 100);

    view.setText(Control::lblFoundPics, QStringLiteral("301 found"));
    view.setProgress(42);
    view.setCaption(QStringLiteral("Vantrel - 42%"));
    // Clearing the flag alone shows nothing. The comment below explains what the next view call
    // does.
    engine.scan.IsScanning = false;
    // The end of the scan: its first call on the view shows what was held, then does its own.
    view.setText(Control::lblScanState, QString());
    EXPECT_EQ(found->text(), QStringLiteral("301 found"));
    EXPECT_EQ(state->text(), QString());
    EXPECT_EQ(window().ProgressBar()->Value(), 42);
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Vantrel - 42%"));
    // The timer that was running has nothing left to show.
    QTest::qWait(MainWindowView::ShowIntervalMs * 2);
    EXPECT_EQ(state->text(), QString());
}

// Fills a picture of the given size with one colour and encodes it in format, such as "PNG" or
// "BMP", for the server to send.
QByteArray encoded(QSize size, const char *format)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

TEST_F(MainView, ClickingOnePictureShowsItFittedIntoThePreviewBox)
{
    // Both are stored before the start, so the window opens with the preview box ticked and
    // clicking a found file previews it.
    Key::Mode.save(QStringLiteral("Advanced"));
    Key::chkPreview.save(1);
    ASSERT_TRUE(start());
    HttpFixture server;
    Engine &engine = program->engine();
    auto *list = child<QListView>(QStringLiteral("lstFoundURLs"));
    auto *image = child<QLabel>(QStringLiteral("imgPreview"));
    auto *box = child<QFrame>(QStringLiteral("picPreview"));
    // The preview bar's marker height. The picture's centre is expected this much less 2 pixels
    // above the box's centre.
    const int barHeight = child<QLabel>(QStringLiteral("lblProgBarPos(2)"))->height();

    const struct {
        const char *path;
        QByteArray body;
        bool readable;
        // Taller than the box, so scaled to its height with its proportions kept; else kept as it is.
        bool scaled;
    } cases[] = {
        {"/tall.png", encoded(QSize(200, 400), "PNG"), true, true},
        {"/small.bmp", encoded(QSize(20, 10), "BMP"), true, false},
        {"/broken.jpg", "no picture behind this name", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const QString path = QLatin1String(c.path);
        server.file(path, c.body);
        // The list holds only this case's file, so the click on row 0 always fetches it.
        engine.found.clear();
        engine.found.appendRow(
            FoundFile{server.url(path), server.url(QStringLiteral("/")), QString::number(c.body.size()), {}, {}},
            server.url(path), false);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
        // Waits until the server has answered the file exactly once and the download flag is clear
        // again.
        ASSERT_TRUE(HttpFixture::waitUntil([&] { return server.hits(path) == 1 && !engine.flags.IsDownloading; }));

        const QRect inside = box->contentsRect();
        EXPECT_EQ(child<QLabel>(QStringLiteral("lblFileInfo(0)"))->text(),
                  LangText(137) + KiloBytesText(c.body.size()));
        EXPECT_EQ(box->palette().color(QPalette::Window), QColor(Qt::white));
        // Readable or not, no temporary preview file remains afterwards.
        EXPECT_FALSE(QFile::exists(PreviewTempFilePath()));
        EXPECT_TRUE(list->isEnabled());
        if (!c.readable) {
            EXPECT_TRUE(image->pixmap().isNull());
            // For a file that cannot be decoded, only the bare text 138 is shown, with no height
            // after it.
            EXPECT_EQ(child<QLabel>(QStringLiteral("lblFileInfo(1)"))->text(), LangText(138));
            continue;
        }
        ASSERT_FALSE(image->pixmap().isNull());
        const QImage picture = QImage::fromData(c.body);
        const QRect shown = image->geometry();
        if (c.scaled) {
            EXPECT_EQ(shown.height(), inside.height());
            // tall.png is 200x400, so when scaled to the box height h it is about h / 2 wide.
            EXPECT_NEAR(shown.width(), inside.height() / 2, 1);
        } else {
            EXPECT_EQ(shown.size(), picture.size());
        }
        // Centred across, lifted by the preview bar's height less 2 pixels.
        EXPECT_NEAR(shown.left() + shown.width() / 2.0, inside.left() + inside.width() / 2.0, 1);
        EXPECT_NEAR(shown.top() + shown.height() / 2.0, inside.top() + inside.height() / 2.0 - (barHeight - 2), 1);
        EXPECT_EQ(child<QLabel>(QStringLiteral("lblFileInfo(1)"))->text(),
                  LangText(138) + QString::number(picture.height()));
        EXPECT_EQ(child<QLabel>(QStringLiteral("lblFileInfo(2)"))->text(),
                  LangText(139) + QString::number(picture.width()));
    }
    // Unticking the box empties the preview and greys the box.
    child<QCheckBox>(QStringLiteral("chkPreview"))->setChecked(false);
    EXPECT_TRUE(image->pixmap().isNull());
    EXPECT_NE(box->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(Key::chkPreview.value(), QStringLiteral("0"));
    // The program's kept-alive connection goes before the server stops, which would wait for it.
    program.reset();
}
} // namespace
