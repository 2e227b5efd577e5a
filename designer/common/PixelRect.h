#pragma once

// A rectangle of a painted view's pixels, shared by the views' geometry and hit-testing.
namespace tarv {

// x from Left to Right() - 1, y from Top to Bottom() - 1.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    constexpr int Right() const { return Left + Width; }
    constexpr int Bottom() const { return Top + Height; }
    constexpr bool Contains(int x, int y) const {
        return x >= Left && x < Right() && y >= Top && y < Bottom();
    }
    bool operator==(const TRect&) const = default;
};

} // namespace tarv
