#include <gtest/gtest.h>

#include "tools/picturefit.h"

namespace {
// The viewer's area is 5355 × 5055 twips.
TEST(PictureFit, TheScrollBarWakesOneTwipPastTheAreaLessOneHundred)
{
    const struct {
        int picture, area;
        std::optional<int> maximum;
    } cases[] = {
        {4955, 5055, std::nullopt}, {4956, 5055, 101}, {15, 5055, std::nullopt}, {5055, 5055, 200}, {7500, 5355, 2345},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.picture);
        EXPECT_EQ(PreviewScrollMaximum(c.picture, c.area), c.maximum);
    }
}

TEST(PictureFit, TheFullScreenShowsAPictureScaledCentredAndNeverLeftOfTheScreen)
{
    const QSize screen(1024, 768);
    const struct {
        QSize natural;
        QRect place;
    } cases[] = {
        // Scaled to the height, still wider than the screen: shown from its left edge.
        {{4000, 1000}, {0, 0, 3072, 768}},
        {{800, 1536}, {312, 0, 400, 768}},
        {{2048, 300}, {0, 309, 1024, 150}},
        {{640, 480}, {192, 144, 640, 480}},
        {{1024, 768}, {0, 0, 1024, 768}},
        // A file that could not be read: nothing, in the middle.
        {{0, 0}, {512, 384, 0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.natural.width() << "x" << c.natural.height());
        EXPECT_EQ(FullScreenPlace(c.natural, screen), c.place);
    }
}
} // namespace
