/*
 * Tests for the picture viewer and its full-screen dialog, over a temporary directory set as the
 * engine's output directory with three pictures of chosen sizes. ScriptedWindows runs a queued
 * script on each dialog the viewer shows and records the dialog's name, and tick() waits one
 * period of the viewer's refresh timer so that directory changes are read. A hand-built PNG whose
 * header claims a size far beyond its data, with RecordedWarnings capturing Qt's messages, checks
 * that oversized pictures are refused.
 */
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>
#include <algorithm>

#include "core/settingkeys.h"
#include "engine/engine.h"
#include "support/qtprinters.h"
#include "support/recordingview.h"
#include "support/scripteddialogs.h"
#include "support/scriptedmessages.h"
#include "support/scriptedwindows.h"
#include "support/testappdir.h"
#include "tools/frmview.h"
#include "tools/frmviewfull.h"
#include "tools/picturefit.h"

namespace {
// Object names and expected texts are given as UTF-8 literals.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Records the warnings Qt gives while it lives.
class RecordedWarnings
{
public:
    // The record is one static list, so it is cleared here. The previous handler is kept and put
    // back in the destructor.
    RecordedWarnings()
    {
        lines().clear();
        m_previous = qInstallMessageHandler(record);
    }
    ~RecordedWarnings() { qInstallMessageHandler(m_previous); }
    int containing(const char *text) const
    {
        return int(std::count_if(lines().begin(), lines().end(),
                                 [&](const QString &line) { return line.contains(QLatin1String(text)); }));
    }

private:
    static QStringList &lines()
    {
        static QStringList recorded;
        return recorded;
    }
    // Records every message type, not only warnings.
    static void record(QtMsgType, const QMessageLogContext &, const QString &message) { lines().append(message); }
    QtMessageHandler m_previous;
};

// The CRC-32 that PNG chunks end with, computed bit by bit. 0u - (crc & 1u) is all ones when the
// low bit is set and zero otherwise, so the polynomial is XORed in only for a set bit.
quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, 0);
    qToBigEndian(value, bytes.data());
    return bytes;
}

// The length field counts the data only, while the CRC covers the type and the data.
QByteArray pngChunk(const char *type, const QByteArray &data)
{
    const QByteArray typed = QByteArray(type) + data;
    return bigEndian(quint32(data.size())) + typed + bigEndian(crc32(typed));
}

// A true-colour PNG whose header announces width x height and whose data holds one row: the size a
// decoder would allocate is the header's.
bool WriteBombPng(const QString &path, quint32 width, quint32 height)
{
    // Width and height big-endian, followed by the five remaining header bytes.
    QByteArray header = bigEndian(width) + bigEndian(height);
    header += QByteArray("\x08\x02\x00\x00\x00", 5);
    // One filter byte plus three bytes per pixel. For width 30000 that is 90001 bytes, far less
    // than the 30000 rows the header claims.
    const QByteArray row(1 + int(width) * 3, '\0');
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
                           pngChunk("IDAT", qCompress(row).mid(4)) + pngChunk("IEND", {});
    QFile file(path);
    // True only if the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(png) == png.size();
}

// The viewer on a directory of pictures, each of its own size and colour.
class Viewer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // With no chosen folder, the viewer falls back to the engine's output directory set next.
        Key::ViewerDir.remove();
        engine.OutputDir = pictures.path();
        // The sizes sit around the edges of the viewing area used in the scroll test.
        picture("a.png", 400, 330, Qt::red);
        picture("b.jpg", 20, 331, Qt::green);
        picture("c.bmp", 10, 10, Qt::blue);
        viewer = new FrmView(engine, nullptr);
        viewer->show();
        viewer->activateWindow();
        // Waits for the window to be active, so that mouse and key events reach it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(viewer));
    }
    void TearDown() override
    {
        // The QPointer is null if the viewer was already deleted.
        if (viewer)
            viewer->close();
        Key::ViewerDir.remove();
    }

    void picture(const char *name, int width, int height, const QColor &colour)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(pictures.filePath(s(name))));
    }
    template <typename T = QWidget> T *control(const char *name)
    {
        // A missing control fails the test but returns nullptr to the caller.
        T *found = viewer->findChild<T *>(s(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QStringList listed()
    {
        QStringList names;
        auto *list = control<QListWidget>("flbPics");
        for (int i = 0; i < list->count(); ++i)
            names.append(list->item(i)->text());
        return names;
    }
    // One tick of the refresh timer.
    void tick() { QTest::qWait(600); }

    TestAppDir app;
    RecordingView view;
    Engine engine{&view};
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    ScriptedWindows windows;
    QTemporaryDir pictures;
    QPointer<FrmView> viewer;
};

TEST_F(Viewer, ListsThePicturesOfTheDownloadDirectoryWhileNoneIsChosen)
{
    EXPECT_EQ(control<QLineEdit>("txtDir")->text(), pictures.path());
    EXPECT_EQ(listed(), (QStringList{s("a.png"), s("b.jpg"), s("c.bmp")}));
    EXPECT_EQ(viewer->windowTitle(), s("#76"));
}

TEST_F(Viewer, APictureBeyondTheAreaGetsItsScrollBarAndScrollsByTwips)
{
    auto *vertical = control<QScrollBar>("VScroll");
    auto *horizontal = control<QScrollBar>("HScroll");
    auto *list = control<QListWidget>("flbPics");
    auto *box = control<QLabel>("picPreview(1)");

    // 330 pixels are 4950 twips: within the area less 100 twips. 400 pixels are not.
    list->setCurrentRow(0);
    EXPECT_EQ(box->size(), QSize(400, 330));
    EXPECT_FALSE(vertical->isEnabled());
    EXPECT_TRUE(horizontal->isEnabled());
    // 6000 - 5355 + 200 = 845.
    EXPECT_EQ(horizontal->maximum(), 400 * 15 - 5355 + 200);
    EXPECT_TRUE(control("lblTip(0)")->isVisibleTo(viewer));

    // 150 twips are 10 pixels, so the picture moves 10 pixels left.
    horizontal->setValue(150);
    EXPECT_EQ(box->pos(), QPoint(-10, 0));
    EXPECT_EQ(control("Shape2")->pos(), QPoint(350, 320));
    // Only a dragged thumb takes the tips along.
    EXPECT_EQ(control("lblTip(0)")->pos(), QPoint(304, 0));
    horizontal->setSliderDown(true);
    // Dragged to 300 twips, the tip moves 300 / 15 = 20 pixels, from 304 to 324.
    horizontal->setSliderPosition(300);
    horizontal->setSliderDown(false);
    EXPECT_EQ(control("lblTip(0)")->pos(), QPoint(324, 0));

    // 331 pixels are one pixel past it; the next picture starts unscrolled.
    list->setCurrentRow(1);
    EXPECT_EQ(box->pos(), QPoint(0, 0));
    EXPECT_TRUE(vertical->isEnabled());
    // 331 × 15 = 4965, so 4965 - 5055 + 200 = 110.
    EXPECT_EQ(vertical->maximum(), 331 * 15 - 5055 + 200);
    EXPECT_FALSE(horizontal->isEnabled());
}

TEST_F(Viewer, TheRefreshNoticesAReplacedFileAndOtherwiseLeavesTheListAlone)
{
    auto *list = control<QListWidget>("flbPics");
    list->setCurrentRow(1);
    tick();
    // A tick with nothing changed keeps the chosen row.
    EXPECT_EQ(list->currentRow(), 1);

    // The same count, another name: the list follows the directory.
    ASSERT_TRUE(QFile::remove(pictures.filePath(s("c.bmp"))));
    picture("d.png", 5, 5, Qt::black);
    // An empty text file, which the list leaves out.
    QFile notes(pictures.filePath(s("notes.txt")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    tick();
    EXPECT_EQ(listed(), (QStringList{s("a.png"), s("b.jpg"), s("d.png")}));
    // The choice follows the name b.jpg across the reload.
    EXPECT_EQ(list->currentItem()->text(), s("b.jpg"));

    // Without the tick ticked nothing is read.
    control<QCheckBox>("chkRefresh")->setChecked(false);
    picture("e.png", 5, 5, Qt::black);
    tick();
    EXPECT_EQ(list->count(), 3);
}

TEST_F(Viewer, AChosenFolderIsKeptAndACancelledChoiceChangesNothing)
{
    QTemporaryDir other;
    // An empty answer is a cancelled choice: neither the text box nor the setting changes.
    dialogs.folders.enqueue(QString());
    QTest::mouseClick(control<QPushButton>("cmdDir"), Qt::LeftButton);
    EXPECT_EQ(control<QLineEdit>("txtDir")->text(), pictures.path());
    EXPECT_EQ(Key::ViewerDir.value(), QString());
    ASSERT_EQ(dialogs.folderRequests.size(), 1);
    // The folder dialog gets title "#169" and starts at the current directory.
    EXPECT_EQ(dialogs.folderRequests.at(0).title, s("#169"));
    EXPECT_EQ(dialogs.folderRequests.at(0).defaultPath, pictures.path());

    dialogs.folders.enqueue(other.path());
    QTest::mouseClick(control<QPushButton>("cmdDir"), Qt::LeftButton);
    // The setting is saved at once, while the text box and the list follow only on the next tick.
    EXPECT_EQ(Key::ViewerDir.value(), other.path());
    tick();
    EXPECT_EQ(control<QLineEdit>("txtDir")->text(), other.path());
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(Viewer, TheFullScreenViewWrapsAroundAndSurvivesAnUnreadableFile)
{
    QFile broken(pictures.filePath(s("broken.jpg")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // Not a picture, yet listed by its name.
    broken.write("no picture");
    broken.close();
    tick();
    auto *list = control<QListWidget>("flbPics");
    ASSERT_EQ(listed(), (QStringList{s("a.png"), s("b.jpg"), s("broken.jpg"), s("c.bmp")}));
    list->setCurrentRow(0);

    QList<int> shown;
    QList<QSize> sizes;
    windows.scripts.enqueue([&](QDialog &dialog) {
        auto &full = static_cast<FrmViewFull &>(dialog);
        dialog.show();
        auto *picture = dialog.findChild<QLabel *>(s("imgViewFull"));
        const auto record = [&] {
            shown.append(full.CurrentIndex());
            sizes.append(picture->size());
        };
        record();
        // From index 0: back wraps to 3, then 2, forward 3, forward wraps to 0, then 1.
        for (const char *button : {"cmdPrevious", "cmdPrevious", "cmdNext", "cmdNext", "cmdNext"}) {
            QTest::mouseClick(dialog.findChild<QPushButton *>(s(button)), Qt::LeftButton);
            record();
        }
        EXPECT_EQ(dialog.findChild<QPushButton *>(s("cmdNext"))->text(), s("#79"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    });
    QTest::mouseDClick(control("picPreview(1)"), Qt::LeftButton);
    EXPECT_EQ(windows.shown, QStringList{s("frmViewFull")});
    EXPECT_EQ(shown, (QList<int>{0, 3, 2, 3, 0, 1}));
    // The unreadable file shows nothing; the others show something.
    EXPECT_EQ(sizes.at(2), QSize(0, 0));
    EXPECT_FALSE(sizes.at(1).isEmpty());
    EXPECT_FALSE(sizes.at(0).isEmpty());
}

TEST_F(Viewer, TheFullScreenViewScalesSmoothly)
{
    // Black and white columns, wider than any screen: scaled smoothly they blend into grey.
    QImage stripes(4000, 20, QImage::Format_RGB32);
    for (int x = 0; x < stripes.width(); ++x)
        for (int y = 0; y < stripes.height(); ++y)
            stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    ASSERT_TRUE(stripes.save(pictures.filePath(s("stripes.png"))));
    tick();
    // Row 3 is stripes.png, after a.png, b.jpg and c.bmp.
    control<QListWidget>("flbPics")->setCurrentRow(3);
    QImage shown;
    windows.scripts.enqueue([&](QDialog &dialog) {
        dialog.show();
        shown = dialog.findChild<QLabel *>(s("imgViewFull"))->pixmap().toImage();
    });
    QTest::mouseDClick(control("picPreview(0)"), Qt::LeftButton);
    ASSERT_FALSE(shown.isNull());
    EXPECT_LT(shown.width(), 4000);
    // Nearest-neighbour scaling would give pure black or white here. A blend lies between 64 and
    // 192.
    const int grey = qGray(shown.pixel(shown.width() / 2, shown.height() / 2));
    EXPECT_GT(grey, 64);
    EXPECT_LT(grey, 192);
}

TEST_F(Viewer, WithoutAChosenFileTheDoubleClickShowsNothing)
{
    // No row is chosen, so no dialog is shown.
    QTest::mouseDClick(control("picPreview(0)"), Qt::LeftButton);
    EXPECT_TRUE(windows.shown.isEmpty());
}
// A photo of 8000 x 6000 pixels takes more than the decoder's default allocation limit: it shows whole
// in the preview and, decoded at the size it is shown at, on the full screen.
TEST_F(Viewer, ALargePhotoShowsInThePreviewAndFullScreen)
{
    {
        // The block frees the 8000 × 6000 image before the viewer reads the file.
        QImage photo(8000, 6000, QImage::Format_RGB888);
        photo.fill(QColor(200, 120, 40));
        ASSERT_TRUE(photo.save(pictures.filePath(s("photo.jpg")), "JPEG", 80));
    }
    tick();
    ASSERT_EQ(listed().at(3), s("photo.jpg"));
    control<QListWidget>("flbPics")->setCurrentRow(3);
    auto *box = control<QLabel>("picPreview(1)");
    EXPECT_FALSE(box->pixmap().isNull());
    // The preview holds the picture at its full pixel size, hence the scroll bar.
    EXPECT_EQ(box->size(), QSize(8000, 6000));
    EXPECT_TRUE(control<QScrollBar>("VScroll")->isEnabled());

    QImage shown;
    QRect place;
    windows.scripts.enqueue([&](QDialog &dialog) {
        dialog.show();
        auto *picture = dialog.findChild<QLabel *>(s("imgViewFull"));
        shown = picture->pixmap().toImage();
        // The geometry FullScreenPlace gives for this picture in this dialog. The shown pixmap has
        // exactly its size.
        place = FullScreenPlace(QSize(8000, 6000), dialog.size());
        EXPECT_EQ(picture->geometry(), place);
    });
    QTest::mouseDClick(control("picPreview(1)"), Qt::LeftButton);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), place.size());
    // JPEG changes colours slightly, so red is allowed to differ from 200 by up to 8.
    EXPECT_NEAR(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)).red(), 200, 8);
}

// A PNG of 30000 x 30000 pixels, a few bytes on disk, would take 3.4 GB decoded: it is refused before
// anything is allocated, in the preview and on the full screen.
TEST_F(Viewer, APictureBeyondTheRaisedLimitIsStillRefused)
{
    // The header claims 30000 × 30000 pixels, backed by one row of data.
    ASSERT_TRUE(WriteBombPng(pictures.filePath(s("bomb.png")), 30000, 30000));
    tick();
    ASSERT_EQ(listed().first(), s("a.png"));
    ASSERT_EQ(listed().at(1), s("b.jpg"));
    ASSERT_EQ(listed().at(2), s("bomb.png"));
    // Recording starts only now, so warnings from the earlier setup are not counted.
    RecordedWarnings warnings;
    control<QListWidget>("flbPics")->setCurrentRow(2);
    EXPECT_TRUE(control<QLabel>("picPreview(1)")->pixmap().isNull());
    QSize fullSize(-1, -1);
    windows.scripts.enqueue([&](QDialog &dialog) {
        dialog.show();
        fullSize = dialog.findChild<QLabel *>(s("imgViewFull"))->size();
    });
    QTest::mouseDClick(control("picPreview(1)"), Qt::LeftButton);
    // The full-screen label stays 0 by 0.
    EXPECT_EQ(fullSize, QSize(0, 0));
    // Refused for its size, not for its shortened data.
    EXPECT_EQ(warnings.containing("allocation limit"), 2);
}
} // namespace
