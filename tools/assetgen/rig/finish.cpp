// Finishing a painted figure, per pixel on its own surface: rim light computed
// from the finished outline, a dark outer contour, and a soft warm glow.
// Everything stays inside the figure's bounding box (plus a margin).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "rig/rig.h"

namespace rig {

FinishStyle EveningFinish() {
    FinishStyle s;
    // Behind-left: the near fire bowl, low and warm. Right: the far bowl, weaker.
    // Above: the cool dusk sky.
    s.rims.push_back({Normalized(Vec2{-1.0f, -0.35f}), RgbBytes(255, 168, 86), 0.85f, 4.5f});
    s.rims.push_back({Normalized(Vec2{1.0f, -0.3f}), RgbBytes(255, 142, 74), 0.42f, 3.0f});
    s.rims.push_back({Normalized(Vec2{0.1f, -1.0f}), RgbBytes(150, 160, 235), 0.30f, 3.0f});
    s.contour = RgbBytes(16, 9, 18);
    s.contourWidth = 1.6f;
    s.glow = RgbBytes(255, 140, 60);
    s.glowStrength = 0.55f;
    s.glowRadius = 3;
    return s;
}

namespace {

struct Plane {
    int x0, y0, w, h;
    std::vector<float> v;
    float At(int x, int y) const {
        x -= x0;
        y -= y0;
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        return v[static_cast<size_t>(y) * w + x];
    }
    float& Ref(int x, int y) { return v[static_cast<size_t>(y - y0) * w + (x - x0)]; }
};

// Separable box blur of a plane, in place, `radius` pixels each way.
void BoxBlur(Plane& p, int radius) {
    if (radius <= 0) return;
    std::vector<float> line(std::max(p.w, p.h));
    const float norm = 1.0f / (2 * radius + 1);
    for (int y = 0; y < p.h; ++y) {
        float* row = &p.v[static_cast<size_t>(y) * p.w];
        for (int x = 0; x < p.w; ++x) {
            float sum = 0;
            for (int k = -radius; k <= radius; ++k) {
                const int xx = x + k;
                if (xx >= 0 && xx < p.w) sum += row[xx];
            }
            line[x] = sum * norm;
        }
        std::copy(line.begin(), line.begin() + p.w, row);
    }
    for (int x = 0; x < p.w; ++x) {
        for (int y = 0; y < p.h; ++y) {
            float sum = 0;
            for (int k = -radius; k <= radius; ++k) {
                const int yy = y + k;
                if (yy >= 0 && yy < p.h) sum += p.v[static_cast<size_t>(yy) * p.w + x];
            }
            line[y] = sum * norm;
        }
        for (int y = 0; y < p.h; ++y) p.v[static_cast<size_t>(y) * p.w + x] = line[y];
    }
}

}  // namespace

void FinishFigure(cairo_surface_t* figure, const FinishStyle& style) {
    cairo_surface_flush(figure);
    const int width = cairo_image_surface_get_width(figure);
    const int height = cairo_image_surface_get_height(figure);
    const int stride = cairo_image_surface_get_stride(figure) / 4;
    uint32_t* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(figure));
    const Box content = OpaqueBounds(figure, 1);
    if (content.Empty()) return;

    float maxDepth = 0;
    for (const RimLight& r : style.rims) maxDepth = std::max(maxDepth, r.depth);
    const int margin = style.glowRadius * 2 + static_cast<int>(std::ceil(style.contourWidth)) + 2;
    const int x0 = std::max(0, content.x - margin), y0 = std::max(0, content.y - margin);
    const int x1 = std::min(width, content.x + content.w + margin), y1 = std::min(height, content.y + content.h + margin);

    Plane alpha{x0, y0, x1 - x0, y1 - y0, {}};
    alpha.v.assign(static_cast<size_t>(alpha.w) * alpha.h, 0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) alpha.Ref(x, y) = (data[y * stride + x] >> 24) / 255.0f;

    // Rim light: a pixel is lit by a light when, stepping toward that light,
    // the figure ends within the light's depth. The nearer the edge, the brighter.
    Plane rimEnergy = alpha;
    std::fill(rimEnergy.v.begin(), rimEnergy.v.end(), 0.0f);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float a = alpha.At(x, y);
            if (a <= 0.02f) continue;
            float add[3] = {0, 0, 0};
            float energy = 0;
            for (const RimLight& r : style.rims) {
                const int steps = static_cast<int>(std::ceil(r.depth));
                for (int k = 1; k <= steps; ++k) {
                    const int sx = static_cast<int>(std::lround(x + r.toward.x * k));
                    const int sy = static_cast<int>(std::lround(y + r.toward.y * k));
                    if (alpha.At(sx, sy) < 0.5f) {
                        const float e = 1.0f - (k - 1) / r.depth;
                        const float s = r.strength * e * e;
                        add[0] += r.colour.r * s;
                        add[1] += r.colour.g * s;
                        add[2] += r.colour.b * s;
                        energy += s * (r.colour.r + r.colour.g) * 0.5f;
                        break;
                    }
                }
            }
            if (energy <= 0) continue;
            rimEnergy.Ref(x, y) = energy * a;
            uint32_t& px = data[y * stride + x];
            const float pa = (px >> 24) / 255.0f;
            float c[3] = {((px >> 16) & 0xFF) / 255.0f, ((px >> 8) & 0xFF) / 255.0f, (px & 0xFF) / 255.0f};
            for (int i = 0; i < 3; ++i) {
                // Screen blend in premultiplied form keeps colours below white.
                const float lit = add[i] * pa;
                c[i] = c[i] + lit - c[i] * std::min(lit, 1.0f) * 0.6f;
                c[i] = std::min(c[i], pa);
            }
            px = (px & 0xFF000000u) | (static_cast<uint32_t>(std::lround(c[0] * 255)) << 16) |
                 (static_cast<uint32_t>(std::lround(c[1] * 255)) << 8) | static_cast<uint32_t>(std::lround(c[2] * 255));
        }
    }

    // Outer contour: the alpha grown by the contour width (separable, so its
    // corners are square; invisible at this width), minus the figure itself.
    Plane grown = alpha;
    const int reach = static_cast<int>(std::ceil(style.contourWidth));
    auto weight = [&](int d) { return Clamp01(style.contourWidth + 0.5f - static_cast<float>(d)); };
    {
        Plane across = alpha;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                float m = 0;
                for (int d = -reach; d <= reach; ++d) m = std::max(m, alpha.At(x + d, y) * weight(std::abs(d)));
                across.Ref(x, y) = m;
            }
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                float m = 0;
                for (int d = -reach; d <= reach; ++d) m = std::max(m, across.At(x, y + d) * weight(std::abs(d)));
                grown.Ref(x, y) = m;
            }
    }
    BoxBlur(rimEnergy, style.glowRadius);

    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            uint32_t& px = data[y * stride + x];
            float a = (px >> 24) / 255.0f;
            float c[3] = {((px >> 16) & 0xFF) / 255.0f, ((px >> 8) & 0xFF) / 255.0f, (px & 0xFF) / 255.0f};
            // Both layers go behind what is already there (destination-over).
            // The contour layer is the grown alpha, drawn behind the figure.
            const float cover = grown.At(x, y) * (1 - a);
            if (cover > 0) {
                c[0] += style.contour.r * cover;
                c[1] += style.contour.g * cover;
                c[2] += style.contour.b * cover;
                a += cover;
            }
            const float glow = Clamp01(rimEnergy.At(x, y) * style.glowStrength) * (1 - a);
            if (glow > 0) {
                c[0] += style.glow.r * glow;
                c[1] += style.glow.g * glow;
                c[2] += style.glow.b * glow;
                a += glow;
            }
            if (a <= 0) continue;
            a = std::min(a, 1.0f);
            px = (static_cast<uint32_t>(std::lround(a * 255)) << 24) |
                 (static_cast<uint32_t>(std::lround(std::min(c[0], a) * 255)) << 16) |
                 (static_cast<uint32_t>(std::lround(std::min(c[1], a) * 255)) << 8) |
                 static_cast<uint32_t>(std::lround(std::min(c[2], a) * 255));
        }
    }
    cairo_surface_mark_dirty(figure);
}

}  // namespace rig
