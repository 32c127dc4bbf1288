#pragma once

// The wave deformation as the block copies make it, pixel by pixel: Buffer and Dest start as the
// picture, each row of the picture is copied one pixel high to Buffer at its shift with two black
// rows of the picture's width beside it, then each column of Buffer one pixel wide to Dest at its
// shift with two black columns above and below; copies are clipped to both drawings. Each band's
// lines are counted from its rounded start. Slow and plain, to hold the real renderer against.

#include <QImage>

#include <cmath>

namespace wave_reference {

inline int nearest(double value) {
    return int(std::nearbyint(value));
}

// Copies a w x h block of `from` (null: black) at (fx, fy) to `to` at (x, y), clipped to both.
inline void blit(QImage& to, int x, int y, int w, int h, const QImage* from, int fx, int fy) {
    for (int k = 0; k < h; ++k)
        for (int i = 0; i < w; ++i) {
            const int tx = x + i, ty = y + k, sx = fx + i, sy = fy + k;
            if (tx < 0 || ty < 0 || tx >= to.width() || ty >= to.height()) continue;
            if (sx < 0 || sy < 0 || sx >= to.width() || sy >= to.height()) continue;
            uchar* out = to.scanLine(ty) + 3 * tx;
            if (from == nullptr) {
                out[0] = out[1] = out[2] = 0;
            } else {
                const uchar* in = from->constScanLine(sy) + 3 * sx;
                out[0] = in[0], out[1] = in[1], out[2] = in[2];
            }
        }
}

// source in Format_RGB888; the result in the same format.
inline QImage deform(const QImage& source, double V, double Wn, double Av, double Ah, bool rowSine,
                     bool columnCosine) {
    const int H = source.height(), Wd = source.width();
    QImage buffer = source.copy();
    QImage dest = source.copy();
    double phase = 0;
    for (int i = 0; i <= V - 1; ++i)
        for (int j = 0; j <= nearest(H / V); ++j) {
            const double f = rowSine ? std::sin(phase) : std::cos(phase);
            const int y = j + nearest(i * H / V);
            const int s = nearest(f * Av);
            blit(buffer, s, y, Wd, 1, &source, 0, y);
            blit(buffer, nearest(f * Av + Wd), y, Wd, 1, nullptr, 0, y);
            blit(buffer, nearest(f * Av - Wd), y, Wd, 1, nullptr, 0, y);
            phase = double(float(j) / float(H)) * (2 * 3.14159 * V);
        }
    phase = 0;
    for (int i = 0; i <= Wn - 1; ++i)
        for (int j = 0; j <= nearest(Wd / Wn); ++j) {
            const double g = columnCosine ? std::cos(phase) : std::sin(phase);
            const int x = j + nearest(i * Wd / Wn);
            const int t = nearest(g * Ah);
            blit(dest, x, t, 1, H, &buffer, x, 0);
            blit(dest, x, nearest(g * Ah + H), 1, H, nullptr, x, 0);
            blit(dest, x, nearest(g * Ah - H), 1, H, nullptr, x, 0);
            phase = double(float(j) / float(Wd)) * (2 * 3.14159 * Wn);
        }
    return dest;
}

} // namespace wave_reference
