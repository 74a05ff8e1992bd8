#include "chart/raster_surface.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

namespace lchp {
namespace {

constexpr Colour kBackground = 0xC0C0C0;
constexpr Colour kInk = 0x123456;
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kHuge = std::numeric_limits<float>::max();

// The surface colour (0x00BBGGRR) of a stored 0xFFRRGGBB word.
Colour RgbOf(std::uint32_t word) {
    return ((word & 0xFFu) << 16) | (word & 0xFF00u) | ((word >> 16) & 0xFFu);
}

// Pixels that are not background, as (x, y).
std::vector<std::pair<int, int>> Inked(const RasterSurface& surface) {
    std::vector<std::pair<int, int>> inked;
    for (int py = 0; py < surface.Height(); ++py) {
        for (int px = 0; px < surface.Width(); ++px) {
            if (surface.PixelAt(px, py) != kBackground) {
                inked.emplace_back(px, py);
            }
        }
    }
    return inked;
}

// The smallest rectangle holding every inked pixel; empty for none.
PixelRect InkedBounds(const RasterSurface& surface) {
    PixelRect bounds;
    for (const auto& [px, py] : Inked(surface)) {
        bounds = bounds.Empty()
                     ? PixelRect{px, py, px + 1, py + 1}
                     : PixelRect{std::min(bounds.left, px), std::min(bounds.top, py),
                                 std::max(bounds.right, px + 1), std::max(bounds.bottom, py + 1)};
    }
    return bounds;
}

TEST(RasterSurfaceTest, PointFallsInThePixelUnderIt) {
    struct Row {
        const char* name;
        float x, y;
        int px, py;
    };
    const Row rows[] = {
        {"origin", 0, 0, 0, 0},
        {"just short of the next pixel", 14.9f, 29.9f, 0, 1},
        {"on a pixel boundary", 15, 30, 1, 2},
        {"last pixel", 9 * 15 + 14.5f, 6 * 15 + 14.5f, 9, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RasterSurface surface(10, 7, kBackground);
        surface.SetPoint(row.x, row.y, kInk);
        const std::vector<std::pair<int, int>> expected = {{row.px, row.py}};
        EXPECT_EQ(Inked(surface), expected);
        EXPECT_EQ(surface.PixelAt(row.px, row.py), kInk);
    }
}

TEST(RasterSurfaceTest, PointsOutsideOrNotFiniteDrawNothing) {
    const std::pair<float, float> outside[] = {
        {-0.01f, 10}, {10, -0.01f}, {150, 10}, {10, 105}, {-kHuge, 0},     {kHuge, kHuge},
        {kInf, 0},    {0, -kInf},   {kNaN, 0}, {0, kNaN}, {-1e30f, 1e30f},
    };
    for (const auto& [x, y] : outside) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        RasterSurface surface(10, 7, kBackground);
        surface.SetPoint(x, y, kInk);
        EXPECT_TRUE(Inked(surface).empty());
    }
}

TEST(RasterSurfaceTest, LinesAreClippedAtEveryEdge) {
    struct Row {
        const char* name;
        float x1, y1, x2, y2;
        std::size_t inked;
    };
    // A 10 x 7 pixel surface is 150 x 105 twips.
    const Row rows[] = {
        {"inside, horizontal", 0, 30, 60, 30, 5},
        {"through left and right edges", -1e6f, 50, 1e6f, 50, 10},
        {"through top and bottom edges", 20, -1e6f, 20, 1e6f, 7},
        {"diagonal through two corners", -1e6f, -1e6f, 1e6f, 1e6f, 7},
        {"wholly left", -300, 0, -100, 100, 0},
        {"wholly below", 0, 200, 150, 400, 0},
        {"single point", 20, 20, 20, 20, 1},
        {"ends at the float range", -kHuge, 50, kHuge, 50, 10},
        {"non-finite end", 0, 0, kInf, 50, 0},
        {"NaN end", kNaN, 0, 50, 50, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RasterSurface surface(10, 7, kBackground);
        surface.DrawLine(row.x1, row.y1, row.x2, row.y2, kInk);
        EXPECT_EQ(Inked(surface).size(), row.inked);
    }
}

TEST(RasterSurfaceTest, ClearAndResizeKeepWhatAScreenWould) {
    RasterSurface surface(10, 7, kBackground);
    surface.SetPoint(15, 15, kInk);
    surface.Resize(20, 3);
    EXPECT_EQ(surface.PixelAt(1, 1), kInk);
    EXPECT_EQ(Inked(surface).size(), 1u);
    surface.Resize(4, 9);
    EXPECT_EQ(surface.PixelAt(1, 1), kInk);
    EXPECT_EQ(surface.PixelAt(3, 8), kBackground);
    // Cut off by a smaller size, a pixel does not come back when the surface grows again.
    surface.SetPoint(45, 120, kInk);
    surface.Resize(2, 9);
    surface.Resize(10, 9);
    EXPECT_EQ(surface.PixelAt(3, 8), kBackground);
    EXPECT_EQ(Inked(surface).size(), 1u);
    surface.Clear();
    EXPECT_TRUE(Inked(surface).empty());
    EXPECT_THROW(surface.PixelAt(10, 0), std::out_of_range);
}

// What a toolkit image shows: the stored block, with background all around it, is the picture.
TEST(RasterSurfaceTest, StoredBlockAndBackgroundMakeThePicture) {
    RasterSurface surface(40, 30, kBackground);
    EXPECT_EQ(surface.StoredWidth() * surface.StoredHeight(), 0);
    surface.DrawLine(15, 15, 300, 150, kInk);
    surface.SetPoint(500, 400, kBackground);
    surface.StoreAhead(45, 12);
    surface.Resize(50, 20);
    surface.SetPoint(700, 250, 0x654321);
    surface.Resize(35, 30);
    EXPECT_LE(surface.StoredWidth(), surface.Width());
    EXPECT_LE(surface.StoredHeight(), surface.Height());
    for (int py = 0; py < surface.Height(); ++py) {
        for (int px = 0; px < surface.Width(); ++px) {
            SCOPED_TRACE(testing::Message() << "pixel " << px << ", " << py);
            const bool stored = px < surface.StoredWidth() && py < surface.StoredHeight();
            const Colour shown =
                stored ? RgbOf(surface.StoredPixels()[py * surface.StoredWidth() + px])
                       : kBackground;
            ASSERT_EQ(shown, surface.PixelAt(px, py));
        }
    }
    EXPECT_EQ(Inked(surface).size(), 20u);
}

// A screen that shows the surface repaints just this record: a pixel left out would stay stale.
TEST(RasterSurfaceTest, ChangedRecordIsTheBoundsOfWhatWasDrawn) {
    struct Row {
        const char* name;
        std::function<void(RasterSurface&)> draw;
    };
    // A 10 x 7 pixel surface is 150 x 105 twips.
    const Row rows[] = {
        {"nothing", [](RasterSurface&) {}},
        {"one point", [](RasterSurface& s) { s.SetPoint(47, 61, kInk); }},
        {"point outside", [](RasterSurface& s) { s.SetPoint(150, 10, kInk); }},
        {"point not finite", [](RasterSurface& s) { s.SetPoint(kNaN, 10, kInk); }},
        {"points far apart",
         [](RasterSurface& s) {
             s.SetPoint(140, 2, kInk);
             s.SetPoint(16, 100, kInk);
         }},
        {"line leftwards and up", [](RasterSurface& s) { s.DrawLine(140, 20, 31, 95, kInk); }},
        {"line through left and right edges",
         [](RasterSurface& s) { s.DrawLine(-1e6f, 50, 1e6f, 50, kInk); }},
        {"line through two corners",
         [](RasterSurface& s) { s.DrawLine(1e6f, 1e6f, -1e6f, -1e6f, kInk); }},
        {"line wholly below", [](RasterSurface& s) { s.DrawLine(0, 200, 150, 400, kInk); }},
        {"line and point",
         [](RasterSurface& s) {
             s.DrawLine(20, 20, 50, 20, kInk);
             s.SetPoint(100, 90, kInk);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RasterSurface surface(10, 7, kBackground);
        row.draw(surface);
        EXPECT_EQ(surface.TakeChanged(), InkedBounds(surface));
    }
}

TEST(RasterSurfaceTest, ChangedRecordStartsAnewAtEachTake) {
    RasterSurface surface(10, 7, kBackground);
    surface.DrawLine(0, 0, 149, 104, kInk);
    EXPECT_EQ(surface.TakeChanged(), (PixelRect{0, 0, 10, 7}));
    EXPECT_TRUE(surface.TakeChanged().Empty());
    surface.SetPoint(75, 45, kBlue);
    EXPECT_EQ(surface.TakeChanged(), (PixelRect{5, 3, 6, 4}));
}

TEST(RasterSurfaceTest, DrawingOverTheSameColourChangesNothing) {
    RasterSurface surface(10, 7, kBackground);
    surface.DrawLine(0, 50, 149, 50, kInk);
    surface.SetPoint(20, 80, kInk);
    surface.TakeChanged();
    // As a curve swept again over itself: nothing new to show.
    surface.DrawLine(0, 50, 149, 50, kInk);
    surface.SetPoint(20, 80, kInk);
    surface.SetPoint(30, 10, kBackground);
    EXPECT_TRUE(surface.TakeChanged().Empty());
    surface.SetPoint(100, 50, kBlue);
    surface.DrawLine(0, 50, 149, 50, kInk);
    EXPECT_EQ(surface.TakeChanged(), (PixelRect{6, 3, 7, 4}));
}

TEST(RasterSurfaceTest, ChangedRecordFollowsClearAndResize) {
    RasterSurface surface(10, 7, kBackground);
    surface.Clear();
    EXPECT_EQ(surface.TakeChanged(), (PixelRect{0, 0, 10, 7}));
    // Pixels drawn beyond the new edges are gone with them; the rest still has to be shown.
    surface.SetPoint(15, 15, kInk);
    surface.SetPoint(135, 90, kInk);
    surface.Resize(5, 20);
    EXPECT_EQ(surface.TakeChanged(), (PixelRect{1, 1, 5, 7}));
    surface.SetPoint(60, 280, kInk);
    surface.Resize(3, 3);
    EXPECT_TRUE(surface.TakeChanged().Empty());
}

TEST(RasterSurfaceTest, EmptySurfaceTakesAnyDrawing) {
    RasterSurface surface(0, 0, kBackground);
    surface.SetPoint(0, 0, kInk);
    surface.DrawLine(-10, -10, 10, 10, kInk);
    surface.Clear();
    EXPECT_EQ(surface.Width(), 0);
    EXPECT_TRUE(surface.TakeChanged().Empty());
}

} // namespace
} // namespace lchp
