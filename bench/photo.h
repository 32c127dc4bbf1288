#pragma once

// The benchmark picture: a reproducible photo-like true-colour picture. Large smooth colour
// areas (value noise at a few scales), fine texture and a little pixel noise, so that colour
// quantizers, resamplers and compressors meet what they meet on a photograph. Made only from
// integer hashing of a fixed seed, so every machine gets the same pixels.

#include <QImage>

#include <cstdint>

namespace bench {

inline constexpr int kPhotoWidth = 6000;
inline constexpr int kPhotoHeight = 4000;
inline constexpr std::uint32_t kPhotoSeed = 20261216;

QImage makePhoto(int width = kPhotoWidth, int height = kPhotoHeight,
                 std::uint32_t seed = kPhotoSeed);

} // namespace bench
