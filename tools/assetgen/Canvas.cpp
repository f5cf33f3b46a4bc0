/*
 * Implements the floating-point canvas. Every shape goes through paint, which scans a bounding box
 * widened by one pixel and turns each pixel's signed distance d into coverage clamp01(0.5 - d). It
 * then blends the shader's colour over the pixel with blend. The fill, stroke, line, circle,
 * polygon and shadow helpers differ only in the distance function and box they pass to paint. When
 * wrapEdges is set, paint skips clipping and folds coordinates back onto the canvas. toBytes
 * converts the pixels to 8-bit bytes for files.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Clamping first makes values such as 1.2 from scaled colours saturate at 255 instead of wrapping
// in uint8_t; rounding maps 0.5 to 127.5, which becomes 128.
uint8_t toByte(float v) { return uint8_t(std::lround(clamp01(v) * 255.f)); }

}  // namespace

Colour Colour::bytes(int parR, int parG, int parB, int parA)
{
    // Dividing by a float avoids integer division, so 255 gives 1.0 and 128 about 0.502; nothing
    // is clamped, so inputs outside 0..255 give components outside 0..1.
    return Colour(parR / 255.f, parG / 255.f, parB / 255.f, parA / 255.f);
}

Colour Colour::mix(const Colour& other, float t) const
{
    // Alpha is interpolated too, and t is not clamped, so t outside 0..1 extrapolates; black mixed
    // with white at t = 0.25 gives grey 0.25.
    return Colour(r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t);
}

// Pixels are stored row-major at y * w + x, each starting as background; the size_t cast widens
// the product before it can overflow int.
Canvas::Canvas(int parWidth, int parHeight, Colour background)
    : w(parWidth), h(parHeight), pixels(size_t(parWidth) * parHeight, background)
{
}

const Colour& Canvas::wrapped(int x, int y) const
{
    // C++ % keeps the dividend's sign, so -1 % 16 is -1; after % the value lies in (-w, w), so one
    // addition of w (giving 15) is enough. Needs w and h above 0.
    x %= w;
    y %= h;
    if (x < 0) x += w;
    if (y < 0) y += h;
    return at(x, y);
}

void Canvas::shade(const Shader& shader)
{
    // Samples at pixel centres and overwrites, so earlier content and its alpha are lost.
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            at(x, y) = shader(x + 0.5f, y + 0.5f);
}

void Canvas::blend(int x, int y, const Colour& colour, float coverage)
{
    // Writes outside the canvas are dropped, so shapes may overrun the edges.
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    float sa = clamp01(colour.a * coverage);
    if (sa <= 0.f) return;
    Colour& d = at(x, y);
    // Straight-alpha source-over: outA = sa + da(1 - sa), and the colour is a weighted average
    // divided by outA to stay unpremultiplied; 50% white over opaque black gives outA 1, k 0.5, r
    // 0.5.
    float outA = sa + d.a * (1.f - sa);
    if (outA <= 0.f) {
        d = Colour(0, 0, 0, 0);
        return;
    }
    float k = d.a * (1.f - sa);
    d.r = (colour.r * sa + d.r * k) / outA;
    d.g = (colour.g * sa + d.g * k) / outA;
    d.b = (colour.b * sa + d.b * k) / outA;
    d.a = outA;
}

void Canvas::paint(float x0, float y0, float x1, float y1, const Distance& distance, const Shader& shader)
{
    // Widening by one pixel reaches the anti-aliased fringe, where coverage stays positive while d
    // < 0.5.
    int ix0 = int(std::floor(x0)) - 1, iy0 = int(std::floor(y0)) - 1;
    int ix1 = int(std::ceil(x1)) + 1, iy1 = int(std::ceil(y1)) + 1;
    // With wrapping off the box is clipped to the canvas; with it on the box stays whole and
    // coordinates are folded below.
    if (!wrapEdges) {
        ix0 = std::max(0, ix0);
        iy0 = std::max(0, iy0);
        ix1 = std::min(w, ix1);
        iy1 = std::min(h, iy1);
    }
    for (int y = iy0; y < iy1; y++)
        for (int x = ix0; x < ix1; x++) {
            float px = x + 0.5f, py = y + 0.5f;
            // d = -0.5 gives full coverage, 0 gives half, and 0.5 gives none: a one-pixel linear
            // ramp across the edge.
            float coverage = clamp01(0.5f - distance(px, py));
            if (coverage <= 0.f) continue;
            // The distance and shader take the unwrapped centre, so a shape keeps its own
            // coordinates when its pixel lands on the opposite edge; ((x % w) + w) % w maps x = -1
            // with w = 64 to 63.
            if (wrapEdges)
                blend(((x % w) + w) % w, ((y % h) + h) % h, shader(px, py), coverage);
            else
                blend(x, y, shader(px, py), coverage);
        }
}

void Canvas::paint(float x0, float y0, float x1, float y1, const Distance& distance, const Colour& colour)
{
    // The constant shader captures by reference; it is used only during this call.
    paint(x0, y0, x1, y1, distance, [&](float, float) { return colour; });
}

void Canvas::fillRect(float x0, float y0, float x1, float y1, const Colour& colour)
{
    // A rounded rectangle of radius 0 is a plain rectangle.
    fillRoundedRect(x0, y0, x1, y1, 0.f, colour);
}

void Canvas::fillRoundedRect(float x0, float y0, float x1, float y1, float radius, const Shader& shader)
{
    paint(x0, y0, x1, y1,
          [=](float x, float y) { return roundedRectDistance(x, y, x0, y0, x1, y1, radius); }, shader);
}

void Canvas::fillRoundedRect(float x0, float y0, float x1, float y1, float radius, const Colour& colour)
{
    fillRoundedRect(x0, y0, x1, y1, radius, [&](float, float) { return colour; });
}

void Canvas::strokeRoundedRect(float x0, float y0, float x1, float y1, float radius, float thickness,
                               const Colour& colour)
{
    float half = thickness * 0.5f;
    paint(x0 - half, y0 - half, x1 + half, y1 + half,
          [=](float x, float y) {
              // |d| - half is a band as wide as thickness centred on the outline, hence the box
              // grown by half.
              return std::fabs(roundedRectDistance(x, y, x0, y0, x1, y1, radius)) - half;
          },
          colour);
}

void Canvas::fillCircle(float cx, float cy, float radius, const Colour& colour)
{
    paint(cx - radius, cy - radius, cx + radius, cy + radius,
          [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; }, colour);
}

void Canvas::drawLine(float x0, float y0, float x1, float y1, float thickness, const Colour& colour)
{
    float half = thickness * 0.5f;
    paint(std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) + half, std::max(y0, y1) + half,
          [=](float x, float y) { return segmentDistance(x, y, x0, y0, x1, y1) - half; }, colour);
}

void Canvas::fillPolygon(const std::vector<Point2>& points, const Shader& shader)
{
    // The bounding box of the vertices is seeded with ±1e9 so that the first point sets it.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Point2& p : points) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    paint(x0, y0, x1, y1, [&](float x, float y) { return polygonDistance(x, y, points); }, shader);
}

void Canvas::fillPolygon(const std::vector<Point2>& points, const Colour& colour)
{
    fillPolygon(points, [&](float, float) { return colour; });
}

void Canvas::dropShadow(float x0, float y0, float x1, float y1, float radius, float blur, float opacity)
{
    paint(x0 - blur, y0 - blur, x1 + blur, y1 + blur,
          [=](float x, float y) {
              // The distance is a step: -1 (full coverage) within blur pixels of the rectangle, 1
              // beyond it, so the softness comes only from the shader's alpha.
              float d = roundedRectDistance(x, y, x0, y0, x1, y1, radius);
              return d > blur ? 1.f : -1.f;
          },
          [=](float x, float y) {
              float d = roundedRectDistance(x, y, x0, y0, x1, y1, radius);
              // t is 1 at blur/4 inside and 0 at blur outside; with blur 12 the edge (d = 0) gets
              // t = 1 - 3/15 = 0.8, so alpha is 0.64 × opacity.
              float t = clamp01(1.f - (d + blur * 0.25f) / (blur * 1.25f));
              return Colour(0, 0, 0, opacity * t * t);
          });
}

std::vector<uint8_t> Canvas::toBytes(bool withAlpha) const
{
    std::vector<uint8_t> out;
    // The bytes are RGB or RGBA per pixel, in the pixels' row-major order.
    out.reserve(pixels.size() * (withAlpha ? 4 : 3));
    for (const Colour& c : pixels) {
        out.push_back(toByte(c.r));
        out.push_back(toByte(c.g));
        out.push_back(toByte(c.b));
        if (withAlpha) out.push_back(toByte(c.a));
    }
    return out;
}

float Canvas::roundedRectDistance(float x, float y, float x0, float y0, float x1, float y1, float radius)
{
    float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    // The box is shrunk by radius and its distance inflated by radius. For square 0..10 with
    // radius 0, point (12, 5) gives qx 2, qy -5 and distance 2, while (5, 5) gives -5.
    float hx = (x1 - x0) * 0.5f - radius, hy = (y1 - y0) * 0.5f - radius;
    float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
    return outside + std::min(std::max(qx, qy), 0.f) - radius;
}

float Canvas::segmentDistance(float x, float y, float x0, float y0, float x1, float y1)
{
    float dx = x1 - x0, dy = y1 - y0;
    float len2 = dx * dx + dy * dy;
    // t is the clamped projection onto the segment; a zero-length segment measures from its start
    // point.
    float t = len2 > 0.f ? clamp01(((x - x0) * dx + (y - y0) * dy) / len2) : 0.f;
    return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy));
}

float Canvas::polygonDistance(float x, float y, const std::vector<Point2>& points)
{
    float best = 1e9f;
    bool inside = false;
    // j trails i, so the last pass takes the closing edge from the last point to the first; the
    // magnitude is the nearest edge, and the sign comes from even-odd crossings.
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Point2& a = points[i];
        const Point2& b = points[j];
        best = std::min(best, segmentDistance(x, y, a.x, a.y, b.x, b.y));
        // Only edges straddling the horizontal line through y count, which also keeps b.y - a.y
        // nonzero in the division.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside ? -best : best;
}

}  // namespace assetgen
