/*
 * Tests the preview pane: FitPreview's placement arithmetic, which addresses count as pictures,
 * KiloBytesText's rounding, and the ShowFileInfo flow through the Preview fixture. That fixture
 * runs in Advanced mode with the preview box ticked, and its view reports every shown picture as
 * 200 by 400. addPictureRow makes the new row current, so ShowFileInfo acts on it. The flow tests
 * check the labels and enabled states the view gets, what the server was asked, whether the record
 * gains height and width, and that the temporary preview file is gone afterwards.
 */
#include <QLocale>

#include "download/preview.h"
#include "download/transferfile.h"
#include "downloadfixture.h"

namespace {
TEST(FitPreview, LargePicturesShrinkToTheBoxAndAllAreCentred)
{
    struct Case {
        QSize picture;
        PreviewPlacement placed;
    };
    // Each expected top is the vertical centring offset minus the bar plus 30; 600 x 300 gives
    // left (1545 - 600) / 2 = 472.5, so 472, and top 525 - 240 + 30.
    const QSize box(1545, 1350);
    const int bar = 240;
    // For 3000 x 6000 the scale is 1350 / 6000, so the width is 675 and left is (1545 - 675) / 2 =
    // 435; 3090 x 675 halves to 1545 x 337.5, so 338.
    const Case cases[] = {
        // 200 x 400 pixels: the height decides.
        {{3000, 6000}, {675, 1350, 435, 0 - bar + 30}},
        // Smaller than the box: kept, centred (a half twip rounds to the even number).
        {{600, 300}, {600, 300, 472, 525 - bar + 30}},
        // Wider than the box: the width decides.
        {{3090, 675}, {1545, 338, 0, 506 - bar + 30}},
        // As large as the box counts as too large and stays as it is.
        {{1545, 1350}, {1545, 1350, 0, 0 - bar + 30}},
        {{0, 0}, {0, 0, 772, 675 - bar + 30}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height());
        const PreviewPlacement p = FitPreview(box, c.picture, bar);
        EXPECT_EQ(p.width, c.placed.width);
        EXPECT_EQ(p.height, c.placed.height);
        EXPECT_EQ(p.left, c.placed.left);
        EXPECT_EQ(p.top, c.placed.top);
    }
}

TEST(PreviewTypes, OnlyPictureExtensionsGetAPreview)
{
    // JPG counts as well as jpg, but .tiff, a query after .gif, and no extension do not.
    for (const char *yes : {"http://h/a.bmp", "http://h/a.JPG", "http://h/a.jpeg", "http://h/a.gif", "http://h/a.png",
                            "http://h/a.tif", "http://h/a.lwf"})
        EXPECT_TRUE(HasPreview(QString::fromUtf8(yes))) << yes;
    for (const char *no : {"http://h/a.tiff", "http://h/a.gif?x=1", "http://h/a.mpg", "http://h/a", ""})
        EXPECT_FALSE(HasPreview(QString::fromUtf8(no))) << no;
}

TEST(KiloBytes, RoundedToTwoDecimalsHalvesToEven)
{
    // The German locale writes a comma as the decimal mark; the default locale is put back after
    // the checks.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Worked values: 1000 / 1024 = 0.977 shows as 0,98; 128 / 1024 = 0.125 halves to 0,12; 384 /
    // 1024 = 0.375 to 0,38; 1536 shows 1,5 with no trailing zero; 10 GiB has no group separators.
    const std::pair<qint64, const char *> cases[] = {
        {3072, "3"},
        {1000, "0,98"},
        {1536, "1,5"},
        {128, "0,12"},
        {384, "0,38"},
        {0, "0"},
        {qint64(10) * 1024 * 1024 * 1024, "10485760"},
    };
    for (const auto &[bytes, text] : cases)
        EXPECT_EQ(KiloBytesText(bytes), QString::fromUtf8(text)) << bytes;
    QLocale::setDefault(QLocale::system());
}

class Preview : public DownloadTest
{
protected:
    void SetUp() override
    {
        DownloadTest::SetUp();
        Key::Mode.save(QStringLiteral("Advanced"));
        view.checked[Control::chkPreview] = true;
        view.previewPictureSize = QSize(200, 400);
    }
    void addPictureRow(const QString &path, const QString &size)
    {
        addRow(path, size);
        // NoUpdate changes only the current row, so rows already selected stay selected.
        engine.found.selectionModel()->setCurrentIndex(engine.found.index(engine.found.count() - 1),
                                                       QItemSelectionModel::NoUpdate);
    }
};

TEST_F(Preview, NothingChangesInTheEasyMode)
{
    Key::Mode.save(QStringLiteral("Easy"));
    addPictureRow(QStringLiteral("/a.gif"), QStringLiteral("1024"));
    // Easy mode leaves the view and the server untouched.
    ShowFileInfo(engine, false);
    EXPECT_TRUE(view.texts.isEmpty());
    EXPECT_TRUE(view.enabled.isEmpty());
    EXPECT_TRUE(server.received().isEmpty());
}

TEST_F(Preview, SeveralSelectedRowsShowTheirSizeTogether)
{
    addPictureRow(QStringLiteral("/a.gif"), QStringLiteral("1024"));
    addPictureRow(QStringLiteral("/b.gif"), QStringLiteral("2048"));
    ShowFileInfo(engine, false);
    // The first label ends in 3, the kilobytes of 1024 + 2048 bytes, and the second in ?, since
    // two rows have no single height.
    EXPECT_EQ(view.texts.value(Control::lblFileInfo0), QStringLiteral("#1373"));
    EXPECT_EQ(view.texts.value(Control::lblFileInfo1), QStringLiteral("#138?"));
    EXPECT_TRUE(view.enabled.value(Control::lblFileInfo0));
    EXPECT_FALSE(view.enabled.value(Control::lblFileInfo1, true));
    EXPECT_FALSE(view.enabled.value(Control::lblFileInfo2, true));
    EXPECT_FALSE(view.previewBoxWhite);
    EXPECT_TRUE(server.received().isEmpty());
}

TEST_F(Preview, OneSelectedPictureIsFetchedShownMeasuredAndDeleted)
{
    server.file(QStringLiteral("/a.png"), "PNGDATA", "image/png");
    addPictureRow(QStringLiteral("/a.png"), QStringLiteral("2048"));
    ShowFileInfo(engine, false);

    // The bytes are shown as fetched, and the view's reported 200 x 400 fills the record's Width
    // and Height.
    EXPECT_EQ(view.shownPictures, QList<QByteArray>{"PNGDATA"});
    EXPECT_EQ(engine.found.record(0).Height, QStringLiteral("400"));
    EXPECT_EQ(engine.found.record(0).Width, QStringLiteral("200"));
    // The labels end in the size, 2048 bytes = 2 KB, then the height 400 and the width 200.
    EXPECT_EQ(view.texts.value(Control::lblFileInfo0), QStringLiteral("#1372"));
    EXPECT_EQ(view.texts.value(Control::lblFileInfo1), QStringLiteral("#138400"));
    EXPECT_EQ(view.texts.value(Control::lblFileInfo2), QStringLiteral("#139200"));
    EXPECT_TRUE(view.previewBoxWhite);
    ASSERT_FALSE(view.previewProgress.isEmpty());
    EXPECT_EQ(view.previewProgress.last(), 0);
    EXPECT_TRUE(view.enabled.value(Control::lstFoundURLs));
    EXPECT_TRUE(view.enabled.value(Control::ml_Wizard));
    // Both flags are cleared again once the preview is done.
    EXPECT_FALSE(engine.flags.IsDownloading);
    EXPECT_FALSE(engine.flags.PreviewLoading);
    EXPECT_FALSE(QFile::exists(PreviewTempFilePath()));
    // Logging is ticked, yet a preview writes no log line.
    EXPECT_TRUE(logLines().isEmpty());
    ASSERT_EQ(server.received().size(), 1);
    // The only request sends the row's page as Referer.
    EXPECT_EQ(server.received().first().referer, url(QStringLiteral("/page.html")));
}

TEST_F(Preview, NoPreviewWhenAskedForNoneOrForAnotherFileType)
{
    server.file(QStringLiteral("/a.gif"), "GIF", "image/gif");
    server.file(QStringLiteral("/a.mpg"), "MPG", "video/mpeg");
    addPictureRow(QStringLiteral("/a.gif"), QStringLiteral("10"));
    // Passing true asks for no preview, so even a picture row is not fetched.
    ShowFileInfo(engine, true);
    engine.found.clear();
    addPictureRow(QStringLiteral("/a.mpg"), QStringLiteral("10"));
    ShowFileInfo(engine, false);
    EXPECT_TRUE(server.received().isEmpty());
    EXPECT_TRUE(view.shownPictures.isEmpty());
}

TEST_F(Preview, ReadingEndsAtItsTimeLimitAndKeepsWhatItRead)
{
    const qint64 size = 8 * 1024 * 1024;
    server.huge(QStringLiteral("/big.jpg"), size);
    addPictureRow(QStringLiteral("/big.jpg"), QString::number(size));
    // A limit already passed when the first chunk is in.
    Limits::PreviewReadMs = -1;
    ShowFileInfo(engine, false);

    ASSERT_EQ(view.shownPictures.size(), 1);
    const QByteArray shown = view.shownPictures.first();
    EXPECT_GT(shown.size(), 0);
    EXPECT_LE(shown.size(), Limits::ChunkSize);
    EXPECT_EQ(shown, QByteArray(shown.size(), 'x'));
    EXPECT_FALSE(QFile::exists(PreviewTempFilePath()));
}

TEST_F(Preview, UntickingThePreviewEndsTheReadingAndShowsNothing)
{
    const qint64 size = 8 * 1024 * 1024;
    server.huge(QStringLiteral("/big.jpg"), size);
    addPictureRow(QStringLiteral("/big.jpg"), QString::number(size));
    view.previewProgress.clear();
    bool unticked = false;
    // Unticks the box the first time the status label gets text, as a user might while the read
    // runs.
    view.onStatus = [&] {
        view.checked[Control::chkPreview] = false;
        unticked = true;
    };
    ShowFileInfo(engine, false);
    EXPECT_TRUE(unticked);
    EXPECT_TRUE(view.shownPictures.isEmpty());
    // At most two progress updates come before the reading stops.
    EXPECT_LE(view.previewProgress.size(), 2);
    EXPECT_FALSE(QFile::exists(PreviewTempFilePath()));
}

TEST_F(Preview, AFailedFetchShowsNothingAndKeepsTheRecord)
{
    server.notFound(QStringLiteral("/gone.gif"), true);
    addPictureRow(QStringLiteral("/gone.gif"), QStringLiteral("10"));
    ShowFileInfo(engine, false);
    EXPECT_TRUE(view.shownPictures.isEmpty());
    // Height stays ? as addRow set it, because nothing was measured.
    EXPECT_EQ(engine.found.record(0).Height, QStringLiteral("?"));
    EXPECT_FALSE(QFile::exists(PreviewTempFilePath()));
    EXPECT_TRUE(view.enabled.value(Control::lstFoundURLs));
}

TEST_F(Preview, TheCheckBoxIsStoredAndEmptiesThePreview)
{
    view.checked[Control::chkPreview] = false;
    view.previewBoxWhite = true;
    // Saves the box state as 0 or 1 and clears the preview; the white background follows the box.
    PreviewCheckClicked(engine);
    EXPECT_EQ(Key::chkPreview.value(), QStringLiteral("0"));
    EXPECT_FALSE(view.previewBoxWhite);
    EXPECT_EQ(view.previewClears, 1);
    view.checked[Control::chkPreview] = true;
    PreviewCheckClicked(engine);
    EXPECT_EQ(Key::chkPreview.value(), QStringLiteral("1"));
    EXPECT_TRUE(view.previewBoxWhite);
}
} // namespace
