// Drawing kit of the art generator: an RGBA canvas, 2D shapes, and a tiny ray caster
// that renders solids in the game's isometric projection so that every sheet shares
// one camera and one light.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace artgen {

struct RGBA {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

inline uint8_t clamp8(double v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
}
inline RGBA rgb(double r, double g, double b, double a = 255) {
    return {clamp8(r), clamp8(g), clamp8(b), clamp8(a)};
}
inline RGBA scaled(RGBA c, double k) {
    return rgb(c.r * k, c.g * k, c.b * k, c.a);
}
inline RGBA mix(RGBA a, RGBA b, double t) {
    return rgb(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
               a.a + (b.a - a.a) * t);
}

// Deterministic noise so that every build produces the same pictures.
inline double hash01(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / double(0xFFFFFF);
}

class Canvas {
  public:
    Canvas(int w, int h) : w_(w), h_(h), px_(size_t(w) * h) {}
    int w() const { return w_; }
    int h() const { return h_; }
    RGBA& at(int x, int y) { return px_[size_t(y) * w_ + x]; }
    const RGBA& at(int x, int y) const { return px_[size_t(y) * w_ + x]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    void put(int x, int y, RGBA c) {
        if (inside(x, y)) at(x, y) = c;
    }
    // Source-over compositing, for soft shapes.
    void blend(int x, int y, RGBA c) {
        if (!inside(x, y) || c.a == 0) return;
        RGBA& d = at(x, y);
        double a = c.a / 255.0, da = d.a / 255.0;
        double oa = a + da * (1 - a);
        if (oa <= 0) return;
        auto ch = [&](double s, double t) { return (s * a + t * da * (1 - a)) / oa; };
        d = rgb(ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), oa * 255);
    }
    void fill(RGBA c) { std::fill(px_.begin(), px_.end(), c); }
    void rect(int x, int y, int w, int h, RGBA c) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                put(i, j, c);
    }
    void frame(int x, int y, int w, int h, RGBA c) {
        rect(x, y, w, 1, c);
        rect(x, y + h - 1, w, 1, c);
        rect(x, y, 1, h, c);
        rect(x + w - 1, y, 1, h, c);
    }
    void ellipse(double cx, double cy, double rx, double ry, RGBA c) {
        for (int j = int(cy - ry) - 1; j <= int(cy + ry) + 1; ++j)
            for (int i = int(cx - rx) - 1; i <= int(cx + rx) + 1; ++i) {
                double dx = (i + 0.5 - cx) / rx, dy = (j + 0.5 - cy) / ry;
                if (dx * dx + dy * dy <= 1.0) put(i, j, c);
            }
    }
    // Filled convex or concave polygon by the even-odd rule at pixel centres.
    void polygon(const std::vector<std::pair<double, double>>& p, RGBA c) {
        if (p.size() < 3) return;
        double y0 = p[0].second, y1 = y0;
        for (auto& q : p)
            y0 = std::min(y0, q.second), y1 = std::max(y1, q.second);
        for (int j = int(std::floor(y0)); j <= int(std::ceil(y1)); ++j) {
            double yc = j + 0.5;
            std::vector<double> xs;
            for (size_t k = 0; k < p.size(); ++k) {
                auto a = p[k], b = p[(k + 1) % p.size()];
                if ((a.second <= yc) != (b.second <= yc))
                    xs.push_back(a.first +
                                 (yc - a.second) / (b.second - a.second) * (b.first - a.first));
            }
            std::sort(xs.begin(), xs.end());
            for (size_t k = 0; k + 1 < xs.size(); k += 2)
                for (int i = int(std::ceil(xs[k] - 0.5)); i < int(std::ceil(xs[k + 1] - 0.5)); ++i)
                    put(i, j, c);
        }
    }
    void line(double x0, double y0, double x1, double y1, RGBA c) {
        int n = int(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
        for (int k = 0; k <= n; ++k) {
            double t = double(k) / n;
            put(int(x0 + (x1 - x0) * t), int(y0 + (y1 - y0) * t), c);
        }
    }
    // A dark rim on the transparent pixels that touch the picture, for readability
    // over any ground. Dark grey, never black: black turns transparent in alpha sheets.
    void outline(int x, int y, int w, int h, RGBA c) {
        std::vector<char> solid(size_t(w) * h);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                solid[size_t(j) * w + i] = at(x + i, y + j).a > 0;
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                if (solid[size_t(j) * w + i]) continue;
                bool near = false;
                for (int d = 0; d < 4 && !near; ++d) {
                    int a = i + (d == 0) - (d == 1), b = j + (d == 2) - (d == 3);
                    near = a >= 0 && b >= 0 && a < w && b < h && solid[size_t(b) * w + a];
                }
                if (near) at(x + i, y + j) = c;
            }
    }

  private:
    int w_, h_;
    std::vector<RGBA> px_;
};

// ---- Isometric solids ---------------------------------------------------------------------
struct V3 {
    double x = 0, y = 0, z = 0;
};
inline V3 operator+(V3 a, V3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline V3 operator-(V3 a, V3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline V3 operator*(V3 a, double k) {
    return {a.x * k, a.y * k, a.z * k};
}
inline double dot(V3 a, V3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline V3 norm(V3 a) {
    double l = std::sqrt(dot(a, a));
    return l > 0 ? a * (1 / l) : a;
}

// How a surface is coloured: a fixed colour, or one of the recolouring keys (a pure red,
// yellow or green ramp, or neutral grey) so that the sprite cache can swap it.
enum class Key { Fixed, Red, Yellow, Green, Grey };
struct Material {
    Key key = Key::Grey;
    double bright = 0.8; // 0..1 of the ramp
    RGBA fixed{};
};
inline Material keyed(Key k, double bright) {
    return {k, bright, {}};
}
inline Material fixed(RGBA c) {
    return {Key::Fixed, 1.0, c};
}

struct Solid {
    enum Kind { Box, Ellipsoid } kind = Box;
    V3 c;           // centre in object space (x forward, y left, z up); tile units
    V3 h;           // half sizes (box) or radii (ellipsoid)
    double yaw = 0; // own rotation about z, radians
    Material m;
};

// Camera of the map view: tile X goes to the lower right (32, 16 pixels per tile), tile Y
// to the lower left, height up; 30 degrees elevation gives the 2:1 diamonds.
struct IsoCamera {
    double s = (1 / std::sqrt(2.0)) / 32.0; // tile units per pixel
    V3 right{1 / std::sqrt(2.0), -1 / std::sqrt(2.0), 0};
    V3 up{-0.5 / std::sqrt(2.0), -0.5 / std::sqrt(2.0), std::sqrt(3.0) / 2};
    V3 view{-std::sqrt(3.0) / 2 / std::sqrt(2.0), -std::sqrt(3.0) / 2 / std::sqrt(2.0), -0.5};
    V3 light = norm({-0.9, 0.35, 1.1}); // from the upper left of the screen, above
    double scale = 1.0;                 // picture magnification (portraits of mecha)
};

// Renders the solids, turned by `heading` (radians, world), into the cell whose ground
// origin (tile centre, height 0) lies at pixel (ox, oy).
inline V3 turn(V3 v, double a) {
    double c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// Renders the solids, turned by `heading` (radians, world), into the cell at (cx, cy) of
// size cw by ch whose ground origin (tile centre, height 0) lies at cell pixel (ox, oy).
inline void render_solids(Canvas& cv, int cx, int cy, int cw, int ch, double ox, double oy,
                          const std::vector<Solid>& solids, double heading,
                          const IsoCamera& cam = IsoCamera()) {
    for (int py = 0; py < ch; ++py)
        for (int px = 0; px < cw; ++px) {
            double sx = (px + 0.5 - ox) * cam.s / cam.scale;
            double sy = (py + 0.5 - oy) * cam.s / cam.scale;
            V3 ray0 = turn(cam.right * sx - cam.up * sy - cam.view * 10.0, -heading);
            V3 dir = turn(cam.view, -heading);
            double best = 1e9;
            V3 bn;
            const Material* bm = nullptr;
            for (const Solid& so : solids) {
                V3 o = turn(ray0 - so.c, -so.yaw), d = turn(dir, -so.yaw);
                double t = -1;
                V3 n;
                if (so.kind == Solid::Ellipsoid) {
                    V3 oo{o.x / so.h.x, o.y / so.h.y, o.z / so.h.z};
                    V3 dd{d.x / so.h.x, d.y / so.h.y, d.z / so.h.z};
                    double A = dot(dd, dd), B = 2 * dot(oo, dd), C = dot(oo, oo) - 1;
                    double disc = B * B - 4 * A * C;
                    if (disc < 0) continue;
                    t = (-B - std::sqrt(disc)) / (2 * A);
                    V3 hp = o + d * t;
                    n = {hp.x / (so.h.x * so.h.x), hp.y / (so.h.y * so.h.y),
                         hp.z / (so.h.z * so.h.z)};
                } else {
                    double tmin = -1e9, tmax = 1e9, sign = 1;
                    int axis = 0;
                    const double oc[3] = {o.x, o.y, o.z}, dc[3] = {d.x, d.y, d.z},
                                 hh[3] = {so.h.x, so.h.y, so.h.z};
                    bool miss = false;
                    for (int k = 0; k < 3; ++k) {
                        if (std::abs(dc[k]) < 1e-12) {
                            miss = miss || std::abs(oc[k]) > hh[k];
                            continue;
                        }
                        double t1 = (-hh[k] - oc[k]) / dc[k], t2 = (hh[k] - oc[k]) / dc[k];
                        double sgn = -1;
                        if (t1 > t2) std::swap(t1, t2), sgn = 1;
                        if (t1 > tmin) tmin = t1, axis = k, sign = sgn;
                        tmax = std::min(tmax, t2);
                    }
                    if (miss || tmin > tmax) continue;
                    t = tmin;
                    n = {axis == 0 ? sign : 0, axis == 1 ? sign : 0, axis == 2 ? sign : 0};
                }
                if (t < 0 || t >= best) continue;
                best = t;
                bn = norm(turn(turn(n, so.yaw), heading));
                bm = &so.m;
            }
            if (!bm) continue;
            double shade = 0.42 + 0.68 * std::max(0.0, dot(bn, cam.light));
            double v = 255 * bm->bright * shade;
            RGBA out;
            switch (bm->key) {
            case Key::Red:
                out = rgb(std::max(v, 24.0), 0, 0);
                break;
            case Key::Yellow:
                out = rgb(std::max(v, 24.0), std::max(v, 24.0), 0);
                break;
            case Key::Green:
                out = rgb(0, std::max(v, 24.0), 0);
                break;
            case Key::Grey:
                out = rgb(v + 4, v + 4, v + 6);
                break;
            case Key::Fixed:
                out = scaled(bm->fixed, shade);
                break;
            }
            // Pixels without red and green turn transparent in alpha sheets.
            if (out.r == 0 && out.g == 0) out.r = out.g = 2;
            out.a = 255;
            cv.put(cx + px, cy + py, out);
        }
}

} // namespace artgen
