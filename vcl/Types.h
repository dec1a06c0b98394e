// Places and sizes in pixels, as the layer's API gives and takes them. Screen positions count from
// the top-left corner of the primary monitor, as the pointer's do; a control's from the top-left
// corner of its form's client area.
#pragma once

namespace vcl {

struct TPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(TPoint a, TPoint b) { return a.x == b.x && a.y == b.y; }
    friend bool operator!=(TPoint a, TPoint b) { return !(a == b); }
};

struct TSize {
    int width = 0;
    int height = 0;
    friend bool operator==(TSize a, TSize b) { return a.width == b.width && a.height == b.height; }
    friend bool operator!=(TSize a, TSize b) { return !(a == b); }
};

struct TRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    TPoint TopLeft() const { return {left, top}; }
    TSize Size() const { return {width, height}; }
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const TRect& a, const TRect& b)
    {
        return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
    }
    friend bool operator!=(const TRect& a, const TRect& b) { return !(a == b); }
};

}  // namespace vcl
