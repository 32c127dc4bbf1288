/*
 * Builds the benchmark picture pixel by pixel from an integer hash of position and seed. Value
 * noise at cells of 1400, 350 and 60 pixels, weighted 0.55, 0.3 and 0.15, makes a light shared by
 * the channels; 900-pixel noise per channel shifts its hue, 6-pixel noise adds texture and the
 * bare hash adds grain.
 */
#include "photo.h"

#include <algorithm>

namespace bench {

namespace {

std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return h;
}

// Smooth value noise in 0..1 with cells of `cell` pixels (smoothstep between lattice values).
float valueNoise(int x, int y, int cell, std::uint32_t seed) {
    // x and y are never negative here, so division and remainder give the cell and a fraction in
    // 0..1; smoothstep then maps 0.25 to 0.0625 x 2.5 = 0.15625 and leaves 0.5 at 0.5.
    const int cx = x / cell, cy = y / cell;
    float fx = float(x % cell) / cell, fy = float(y % cell) / cell;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    // The hash's low 16 bits over 65535 give a lattice value in 0..1.
    auto v = [&](int i, int j) { return float(hash(cx + i, cy + j, seed) & 0xffff) / 65535.0f; };
    const float top = v(0, 0) + (v(1, 0) - v(0, 0)) * fx;
    const float bottom = v(0, 1) + (v(1, 1) - v(0, 1)) * fx;
    return top + (bottom - top) * fy;
}

} // namespace

QImage makePhoto(int width, int height, std::uint32_t seed) {
    QImage photo(width, height, QImage::Format_BGR888);
    for (int y = 0; y < height; ++y) {
        uchar* row = photo.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // Shared light, per-channel hue areas, texture, grain.
            const float light = 0.55f * valueNoise(x, y, 1400, seed) +
                                0.3f * valueNoise(x, y, 350, seed + 1) +
                                0.15f * valueNoise(x, y, 60, seed + 2);
            const float texture = valueNoise(x, y, 6, seed + 3) - 0.5f;
            for (int c = 0; c < 3; ++c) {
                const float hue = valueNoise(x, y, 900, seed + 10 + c) - 0.5f;
                // The remainder of 13, less 6, gives grain from -6 to 6.
                const int grain = int(hash(x, y, seed + 20 + c) % 13) - 6;
                // With light 0.5 and hue, texture and grain all 0, v is 127.5 and the channel
                // stores 127; results past 0..255 are clamped.
                const float v = 255.0f * (light + 0.5f * hue) + 28.0f * texture + grain;
                row[3 * x + c] = uchar(std::clamp(int(v), 0, 255));
            }
        }
    }
    return photo;
}

} // namespace bench
