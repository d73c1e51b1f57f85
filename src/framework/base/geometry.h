// Points and rectangles in character cells; right and bottom are exclusive.
#pragma once

#include <algorithm>

namespace fw {

// Does integer arithmetic on cell positions and on rectangles held as two corner points. The
// changing operations work in place and return the rectangle itself, so calls chain. None of them
// reorders corners, so a width or height can turn negative.
struct TPoint {
    int X = 0, Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
    TPoint operator+(const TPoint& o) const { return {X + o.X, Y + o.Y}; }
    TPoint operator-(const TPoint& o) const { return {X - o.X, Y - o.Y}; }
};

struct TRect {
    TPoint A, B; // top-left, bottom-right (exclusive)

    TRect() = default;
    TRect(int ax, int ay, int bx, int by) : A{ax, ay}, B{bx, by} {}
    TRect(TPoint a, TPoint b) : A(a), B(b) {}

    friend bool operator==(const TRect&, const TRect&) = default;
    int Width() const { return B.X - A.X; }
    int Height() const { return B.Y - A.Y; }
    bool Empty() const { return A.X >= B.X || A.Y >= B.Y; }
    bool Contains(TPoint p) const { return p.X >= A.X && p.X < B.X && p.Y >= A.Y && p.Y < B.Y; }
    TRect& Move(int dx, int dy) {
        A.X += dx;
        A.Y += dy;
        B.X += dx;
        B.Y += dy;
        return *this;
    }
    TRect& Grow(int dx, int dy) {
        A.X -= dx;
        A.Y -= dy;
        B.X += dx;
        B.Y += dy;
        return *this;
    }
    // Rectangles that do not overlap leave crossed corners: columns 0 to 5 with 8 to 10 give A.X 8
    // and B.X 5, which Empty reports.
    TRect& Intersect(const TRect& r) {
        A.X = std::max(A.X, r.A.X);
        A.Y = std::max(A.Y, r.A.Y);
        B.X = std::min(B.X, r.B.X);
        B.Y = std::min(B.Y, r.B.Y);
        return *this;
    }
    // An empty rectangle still counts: 0,0,0,0 joined with 5,5,8,8 gives 0,0,8,8.
    TRect& Union(const TRect& r) {
        A.X = std::min(A.X, r.A.X);
        A.Y = std::min(A.Y, r.A.Y);
        B.X = std::max(B.X, r.B.X);
        B.Y = std::max(B.Y, r.B.Y);
        return *this;
    }
};

} // namespace fw
