/*
 * Converts at 15 twips per pixel, rounding to the nearest pixel: 1320 twips is 88 px, 20 twips is
 * 1 px.
 */
#include "widgets/twips.h"

#include <cmath>

int TwipsToPixels(int twips)
{
    return int(std::lround(twips / double(TwipsPerPixel)));
}

int PixelsToTwips(int pixels)
{
    return pixels * TwipsPerPixel;
}
