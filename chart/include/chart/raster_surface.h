#pragma once

#include "chart/chart_surface.h"

#include <cstdint>
#include <vector>

namespace lchp {

// A rectangle of pixels: columns left to right - 1, rows top to bottom - 1.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool Empty() const { return right <= left || bottom <= top; }
    bool operator==(const PixelRect&) const = default;
};

// The client area as a buffer of pixels that keeps what was drawn until it is cleared, as a
// screen does. Twip (x, y) falls in pixel (floor(x / 15), floor(y / 15)). Only a block at the top
// left that holds everything drawn is stored; every pixel outside it is background. A window-sized
// surface thus costs memory only where something was drawn: a maximised window's worth of fresh
// pixels is megabytes, slow to obtain the moment the window first shows.
class RasterSurface final : public ChartSurface {
public:
    RasterSurface(int width, int height, Colour background);

    void SetPoint(float x, float y, Colour colour) override;
    void DrawLine(float x1, float y1, float x2, float y2, Colour colour) override;
    void Clear() override;

    // Changes the size in pixels; what was drawn stays where it was, new area is background.
    void Resize(int width, int height);
    // Stores at once the top left block of width x height pixels (as far as the surface reaches),
    // where a picture of known extent is about to be drawn, so that drawing it does not grow the
    // stored block step by step. Changes no pixel.
    void StoreAhead(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Colour Background() const { return background_; }
    // The colour of pixel (px, py); throws std::out_of_range when it lies outside the surface.
    Colour PixelAt(int px, int py) const;
    // The stored block: StoredWidth() x StoredHeight() pixels from the top left corner (none on a
    // new or cleared surface), as 0xFFRRGGBB words row by row, so that a toolkit image can view
    // them without a copy. Valid until the next drawing, Clear or Resize.
    int StoredWidth() const { return storedWidth_; }
    int StoredHeight() const { return storedHeight_; }
    const std::uint32_t* StoredPixels() const { return pixels_.data(); }
    // The smallest rectangle that holds every pixel whose colour changed since the last call,
    // which starts a new record; empty when none did. What a screen needs to show anew.
    PixelRect TakeChanged();

private:
    // A line between two pixels that both lie on the surface.
    void DrawClippedLine(int px, int py, int endX, int endY, std::uint32_t word);
    void Paint(int px, int py, std::uint32_t word);
    void MarkChanged(int px, int py);
    // Widens the stored block to hold at least `right` columns and `bottom` rows.
    void StoreUpTo(int right, int bottom);
    // Makes the stored block width x height: what it held inside stays, the rest is background.
    void SetStoredBlock(int width, int height);

    int width_;
    int height_;
    Colour background_;
    int storedWidth_ = 0;
    int storedHeight_ = 0;
    std::vector<std::uint32_t> pixels_;
    PixelRect changed_;
};

} // namespace lchp
