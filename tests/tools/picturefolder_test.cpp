/*
 * Tests two picture-viewer helpers: WrapIndex turns a step past either end of a folder's pictures
 * into the opposite end, and ViewerDirectory prefers the stored viewer directory over the download
 * directory it is given.
 */
#include <gtest/gtest.h>

#include "core/settingkeys.h"
#include "support/qtprinters.h"
#include "tools/picturefolder.h"

namespace {
TEST(PictureFolder, NextAndPreviousWrapAround)
{
    const struct {
        int index, count, shown;
    } cases[] = {{3, 3, 0}, {-1, 3, 2}, {1, 3, 1}, {0, 3, 0}, {-1, 0, 0}, {0, 0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " of " << c.count);
        EXPECT_EQ(WrapIndex(c.index, c.count), c.shown);
    }
}

TEST(PictureFolder, TheViewerDirectoryFallsBackToTheDownloadDirectory)
{
    Key::ViewerDir.remove();
    EXPECT_EQ(ViewerDirectory(QStringLiteral("/downloads")), QStringLiteral("/downloads"));
    Key::ViewerDir.save(QStringLiteral("/pictures"));
    EXPECT_EQ(ViewerDirectory(QStringLiteral("/downloads")), QStringLiteral("/pictures"));
    // The key is removed again so that no later test finds the stored directory.
    Key::ViewerDir.remove();
}
} // namespace
