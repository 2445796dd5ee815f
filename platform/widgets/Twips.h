#pragma once
// Screen geometry is kept in twips, 15 twips to the pixel.
namespace platform {
inline constexpr int kTwipsPerPixel = 15;
constexpr int toPixels(int twips) { return twips / kTwipsPerPixel; }
constexpr int toTwips(int pixels) { return pixels * kTwipsPerPixel; }
} // namespace platform
