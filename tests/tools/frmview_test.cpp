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
#include <gtest/gtest.h>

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

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The viewer on a directory of pictures, each of its own size and colour.
class Viewer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Key::ViewerDir.remove();
        engine.OutputDir = pictures.path();
        picture("a.png", 400, 330, Qt::red);
        picture("b.jpg", 20, 331, Qt::green);
        picture("c.bmp", 10, 10, Qt::blue);
        viewer = new FrmView(engine, nullptr);
        viewer->show();
        viewer->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(viewer));
    }
    void TearDown() override
    {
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
    EXPECT_EQ(horizontal->maximum(), 400 * 15 - 5355 + 200);
    EXPECT_TRUE(control("lblTip(0)")->isVisibleTo(viewer));

    horizontal->setValue(150);
    EXPECT_EQ(box->pos(), QPoint(-10, 0));
    EXPECT_EQ(control("Shape2")->pos(), QPoint(350, 320));
    // Only a dragged thumb takes the tips along.
    EXPECT_EQ(control("lblTip(0)")->pos(), QPoint(304, 0));
    horizontal->setSliderDown(true);
    horizontal->setSliderPosition(300);
    horizontal->setSliderDown(false);
    EXPECT_EQ(control("lblTip(0)")->pos(), QPoint(324, 0));

    // 331 pixels are one pixel past it; the next picture starts unscrolled.
    list->setCurrentRow(1);
    EXPECT_EQ(box->pos(), QPoint(0, 0));
    EXPECT_TRUE(vertical->isEnabled());
    EXPECT_EQ(vertical->maximum(), 331 * 15 - 5055 + 200);
    EXPECT_FALSE(horizontal->isEnabled());
}

TEST_F(Viewer, TheRefreshNoticesAReplacedFileAndOtherwiseLeavesTheListAlone)
{
    auto *list = control<QListWidget>("flbPics");
    list->setCurrentRow(1);
    tick();
    EXPECT_EQ(list->currentRow(), 1);

    // The same count, another name: the list follows the directory.
    ASSERT_TRUE(QFile::remove(pictures.filePath(s("c.bmp"))));
    picture("d.png", 5, 5, Qt::black);
    QFile notes(pictures.filePath(s("notes.txt")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    tick();
    EXPECT_EQ(listed(), (QStringList{s("a.png"), s("b.jpg"), s("d.png")}));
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
    dialogs.folders.enqueue(QString());
    QTest::mouseClick(control<QPushButton>("cmdDir"), Qt::LeftButton);
    EXPECT_EQ(control<QLineEdit>("txtDir")->text(), pictures.path());
    EXPECT_EQ(Key::ViewerDir.value(), QString());
    ASSERT_EQ(dialogs.folderRequests.size(), 1);
    EXPECT_EQ(dialogs.folderRequests.at(0).title, s("#169"));
    EXPECT_EQ(dialogs.folderRequests.at(0).defaultPath, pictures.path());

    dialogs.folders.enqueue(other.path());
    QTest::mouseClick(control<QPushButton>("cmdDir"), Qt::LeftButton);
    EXPECT_EQ(Key::ViewerDir.value(), other.path());
    tick();
    EXPECT_EQ(control<QLineEdit>("txtDir")->text(), other.path());
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(Viewer, TheFullScreenViewWrapsAroundAndSurvivesAnUnreadableFile)
{
    QFile broken(pictures.filePath(s("broken.jpg")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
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
    control<QListWidget>("flbPics")->setCurrentRow(3);
    QImage shown;
    windows.scripts.enqueue([&](QDialog &dialog) {
        dialog.show();
        shown = dialog.findChild<QLabel *>(s("imgViewFull"))->pixmap().toImage();
    });
    QTest::mouseDClick(control("picPreview(0)"), Qt::LeftButton);
    ASSERT_FALSE(shown.isNull());
    EXPECT_LT(shown.width(), 4000);
    const int grey = qGray(shown.pixel(shown.width() / 2, shown.height() / 2));
    EXPECT_GT(grey, 64);
    EXPECT_LT(grey, 192);
}

TEST_F(Viewer, WithoutAChosenFileTheDoubleClickShowsNothing)
{
    QTest::mouseDClick(control("picPreview(0)"), Qt::LeftButton);
    EXPECT_TRUE(windows.shown.isEmpty());
}
} // namespace
