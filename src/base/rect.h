#pragma once

// A rectangle as the drawing code keeps it: right and bottom lie just outside.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int width() const { return Right - Left; }
    int height() const { return Bottom - Top; }
    bool isEmpty() const { return Right <= Left || Bottom <= Top; }
    bool contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
    TRect grown(int by) const { return {Left - by, Top - by, Right + by, Bottom + by}; }
    friend bool operator==(const TRect&, const TRect&) = default;
};
