#pragma once

// Windows are designed in twips as they always were: 15 twips to a pixel.
constexpr int TwipsPerPixel = 15;
int TwipsToPixels(int twips);
int PixelsToTwips(int pixels);
