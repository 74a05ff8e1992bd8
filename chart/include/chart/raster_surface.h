#pragma once

#include "chart/chart_surface.h"
#include "chart/large_page_allocator.h"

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
// screen does. Twip (x, y) falls in pixel (floor(x / 15), floor(y / 15)). Pixels are stored as
// 0xFFRRGGBB words, row by row, so a toolkit image can view the buffer without a copy.
class RasterSurface final : public ChartSurface {
public:
    RasterSurface(int width, int height, Colour background);

    void SetPoint(float x, float y, Colour colour) override;
    void DrawLine(float x1, float y1, float x2, float y2, Colour colour) override;
    void Clear() override;

    // Changes the size in pixels; what was drawn stays where it was, new area is background.
    void Resize(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Colour Background() const { return background_; }
    // The colour of pixel (px, py), which must lie inside the surface.
    Colour PixelAt(int px, int py) const;
    const std::uint32_t* Pixels() const { return pixels_.data(); }
    // The smallest rectangle that holds every pixel whose colour changed since the last call,
    // which starts a new record; empty when none did. What a screen needs to show anew.
    PixelRect TakeChanged();

private:
    // A line between two pixels that both lie on the surface.
    void DrawClippedLine(int px, int py, int endX, int endY, std::uint32_t word);
    void Paint(int px, int py, std::uint32_t word);
    void MarkChanged(int px, int py);

    // A maximised window's worth of pixels is megabytes, filled the moment the window shows.
    using Words = std::vector<std::uint32_t, LargePageAllocator<std::uint32_t>>;

    int width_;
    int height_;
    Colour background_;
    Words pixels_;
    PixelRect changed_;
};

} // namespace lchp
