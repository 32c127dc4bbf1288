/*
 * Converts pictures and CMYK rows from an ICC profile's colours to sRGB, and builds ICC profiles
 * from RGB primaries and transfer curves. conversionOf keys each profile by its SHA-256 digest and
 * pixel layout, and keeps the last eight transforms in a most-recent-first deque guarded by
 * cacheLock. build opens the profile, checks that its colour space matches the layout and creates
 * a transform to BGR 8-bit sRGB. It marks RGB and grey transforms that barely move a test grid as
 * identity, so callers leave those pixels alone. ConvertToSrgb and CmykToSrgb then run the shared
 * transform over palette entries or rows.
 */
#include "colour_profile.h"

#include "picture_memory.h"
#include "routine_support.h"

#include <lcms2.h>

#include <QCryptographicHash>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace imaging {

namespace {

// lcms2 reports damaged profiles through its log; the reason the callers give is enough.
void quietLcms() {
    // Only the first call installs the empty handler, whichever thread makes it.
    static std::once_flag once;
    std::call_once(once,
                   [] { cmsSetLogErrorHandler([](cmsContext, cmsUInt32Number, const char*) {}); });
}

struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

struct TransformDeleter {
    void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using Transform = std::shared_ptr<void>;

// A profile's transform into sRGB, built once. `identity` when it leaves every colour of a test
// grid as it is: the profile describes sRGB, and the pixels are left alone.
struct Conversion {
    // Built in conversionOf as the digest bytes followed by the decimal input format, so one
    // profile read as grey and as BGR gets two entries.
    QByteArray key; // the profile's digest and the pixel layout
    Transform transform;
    bool identity = false;
    // Nonempty means transform is null. Failed builds are cached like good ones, so a damaged
    // profile is not reopened for each picture.
    QString error;
};

// The last profiles met, most recent first.
std::mutex cacheLock;
// Read and changed only under cacheLock.
std::deque<Conversion>& cache() {
    static std::deque<Conversion> conversions;
    return conversions;
}
constexpr std::size_t kKept = 8;

// The profile describes sRGB when its transform moves no colour of a grid by more than one level:
// the sRGB profiles cameras and programs embed differ from lcms2's own by such rounding, while
// another space (Display P3, Adobe RGB, a pure 2.2 gamma) moves many colours by several levels.
bool leavesGridAsItIs(void* transform, cmsUInt32Number inputFormat) {
    // Compares each output byte with its input sample. With stride 3, output byte i=5 checks
    // in[5]. With stride 1 (grey in, BGR out), bytes 3, 4 and 5 all check grey value in[1].
    const auto near = [](const std::vector<uchar>& in, const std::vector<uchar>& out, int stride) {
        for (size_t i = 0; i < out.size(); ++i)
            if (std::abs(int(out[i]) - int(in[i / 3 * stride + (stride == 3 ? i % 3 : 0)])) > 1)
                return false;
        return true;
    };
    if (T_COLORSPACE(inputFormat) == PT_GRAY) {
        std::vector<uchar> grey(256), out(256 * 3);
        for (int i = 0; i < 256; ++i)
            grey[size_t(i)] = uchar(i);
        cmsDoTransform(transform, grey.data(), out.data(), 256);
        return near(grey, out, 1);
    }
    std::vector<uchar> grid;
    // The values 0, 8, ..., 256 are 33 steps, with 256 clamped to 255, so the grid holds 33³ =
    // 35937 BGR pixels, white included.
    for (int b = 0; b <= 256; b += 8)
        for (int g = 0; g <= 256; g += 8)
            for (int r = 0; r <= 256; r += 8)
                for (int v : {b, g, r})
                    grid.push_back(uchar(std::min(v, 255)));
    std::vector<uchar> out(grid.size());
    cmsDoTransform(transform, grid.data(), out.data(), cmsUInt32Number(grid.size() / 3));
    return near(grid, out, 3);
}

Conversion build(const QByteArray& icc, cmsUInt32Number inputFormat, const QByteArray& key) {
    Conversion made;
    made.key = key;
    quietLcms();
    Profile input(cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size())));
    if (!input) {
        made.error = QStringLiteral("damaged colour profile");
        return made;
    }
    const cmsColorSpaceSignature space = cmsGetColorSpace(input.get());
    // The layout must match the profile's colour space; an RGB profile on grey pixels would read
    // the wrong number of bytes a pixel.
    const bool fits = (T_COLORSPACE(inputFormat) == PT_RGB && space == cmsSigRgbData) ||
                      (T_COLORSPACE(inputFormat) == PT_GRAY && space == cmsSigGrayData) ||
                      (T_COLORSPACE(inputFormat) == PT_CMYK && space == cmsSigCmykData);
    if (!fits) {
        made.error = QStringLiteral("colour profile of another colour space");
        return made;
    }
    Profile srgb(cmsCreate_sRGBProfile());
    // No cache of the last pixel: the transform is shared by the threads of a conversion.
    void* transform = cmsCreateTransform(input.get(), inputFormat, srgb.get(), TYPE_BGR_8,
                                         INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    if (transform == nullptr) {
        made.error = QStringLiteral("unusable colour profile");
        return made;
    }
    made.transform = Transform(transform, TransformDeleter());
    // CMYK is never identity: four bytes in and three out must always be converted, and
    // leavesGridAsItIs handles only one- or three-channel input.
    made.identity =
        T_COLORSPACE(inputFormat) != PT_CMYK && leavesGridAsItIs(transform, inputFormat);
    return made;
}

// The conversion of the profile for that input layout, from the cache or built now.
Conversion conversionOf(const QByteArray& icc, cmsUInt32Number inputFormat) {
    // The same profile bytes with the same layout always give the same key, whatever pointer or
    // picture they come from.
    const QByteArray key =
        QCryptographicHash::hash(icc, QCryptographicHash::Sha256) + QByteArray::number(inputFormat);
    {
        const std::lock_guard lock(cacheLock);
        auto& kept = cache();
        for (auto it = kept.begin(); it != kept.end(); ++it)
            if (it->key == key) {
                // A hit is moved to the front, so the eviction below drops the least recently used
                // profile.
                Conversion found = *it;
                kept.erase(it);
                kept.push_front(found);
                return found;
            }
    }
    // Built outside the lock so a slow build does not block other threads' lookups. Two threads
    // missing at once both build, and both results are pushed.
    Conversion made = build(icc, inputFormat, key);
    const std::lock_guard lock(cacheLock);
    auto& kept = cache();
    kept.push_front(made);
    // At most kKept entries remain; the popped Conversion's transform is freed once no copy holds
    // it.
    if (kept.size() > kKept) kept.pop_back();
    return made;
}

cmsToneCurve* transferCurve(RgbCoding::Transfer transfer) {
    switch (transfer) {
    case RgbCoding::Transfer::Srgb: {
        // lcms2 type 4 parameters {g, a, b, c, d}: Y = (aX + b)^g for X ≥ d, else cX. Here that is
        // the sRGB curve with its 0.04045 toe.
        const cmsFloat64Number p[] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
        return cmsBuildParametricToneCurve(nullptr, 4, p);
    }
    case RgbCoding::Transfer::Bt709: {
        const cmsFloat64Number p[] = {1 / 0.45, 1 / 1.099, 0.099 / 1.099, 1 / 4.5, 0.081};
        return cmsBuildParametricToneCurve(nullptr, 4, p);
    }
    case RgbCoding::Transfer::Gamma22:
        return cmsBuildGamma(nullptr, 2.2);
    case RgbCoding::Transfer::Gamma28:
        return cmsBuildGamma(nullptr, 2.8);
    case RgbCoding::Transfer::Linear:
        return cmsBuildGamma(nullptr, 1.0);
    }
    // Reached only for a Transfer value outside the enumerators; ProfileOfCoding then returns an
    // empty array.
    return nullptr;
}

} // namespace

QByteArray ProfileOfCoding(const RgbCoding& coding) {
    quietLcms();
    // Y = 1 gives each xy chromaticity unit luminance, as cmsCreateRGBProfile expects.
    const cmsCIExyY white{coding.whiteX, coding.whiteY, 1.0};
    const cmsCIExyYTRIPLE primaries{{coding.redX, coding.redY, 1.0},
                                    {coding.greenX, coding.greenY, 1.0},
                                    {coding.blueX, coding.blueY, 1.0}};
    cmsToneCurve* curve = transferCurve(coding.transfer);
    if (curve == nullptr) return {};
    // One curve serves all three channels and is freed once, after the profile is made.
    cmsToneCurve* curves[3] = {curve, curve, curve};
    Profile profile(cmsCreateRGBProfile(&white, &primaries, curves));
    cmsFreeToneCurve(curve);
    if (!profile) return {};
    cmsUInt32Number size = 0;
    // The first save with a null buffer only reports the size; the second fills the buffer sized
    // from it.
    if (!cmsSaveProfileToMem(profile.get(), nullptr, &size) || size == 0) return {};
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    if (!cmsSaveProfileToMem(profile.get(), bytes.data(), &size)) return {};
    return bytes;
}

QString ConvertToSrgb(QImage& picture, const QByteArray& iccProfile) {
    if (iccProfile.isEmpty() || picture.isNull()) return {};
    // Formats with a colour table (Mono, Indexed8) are palette pictures; only their table is
    // converted, never the indices.
    const bool palette = picture.colorCount() > 0;
    if (!palette && picture.format() != QImage::Format_BGR888)
        return QStringLiteral("colour profile on an unexpected pixel layout");
    if (palette) {
        // A grey picture may carry a grey profile; its palette holds the grey levels.
        QVector<QRgb> table = picture.colorTable();
        // An empty table counts as grey.
        bool grey = true;
        for (QRgb c : table)
            grey = grey && qRed(c) == qGreen(c) && qGreen(c) == qBlue(c);
        Profile probe(
            cmsOpenProfileFromMem(iccProfile.constData(), cmsUInt32Number(iccProfile.size())));
        // A profile that fails to open gives false here; the BGR path then returns build's
        // "damaged colour profile" reason.
        const bool greyProfile = probe && cmsGetColorSpace(probe.get()) == cmsSigGrayData;
        if (greyProfile && !grey) return QStringLiteral("grey colour profile on a colour picture");
        const Conversion conversion =
            conversionOf(iccProfile, greyProfile ? TYPE_GRAY_8 : TYPE_BGR_8);
        if (!conversion.error.isEmpty()) return conversion.error;
        if (conversion.identity) return {};
        // in holds one byte an entry for a grey profile, three (B, G, R) otherwise; out always
        // holds three a entry.
        std::vector<uchar> in, out(size_t(table.size()) * 3);
        for (QRgb c : table) {
            if (greyProfile)
                in.push_back(uchar(qRed(c)));
            else
                in.insert(in.end(), {uchar(qBlue(c)), uchar(qGreen(c)), uchar(qRed(c))});
        }
        cmsDoTransform(conversion.transform.get(), in.data(), out.data(),
                       cmsUInt32Number(table.size()));
        for (qsizetype i = 0; i < table.size(); ++i)
            table[i] = qRgb(out[size_t(3 * i + 2)], out[size_t(3 * i + 1)], out[size_t(3 * i)]);
        picture.setColorTable(table);
        return {};
    }
    const Conversion conversion = conversionOf(iccProfile, TYPE_BGR_8);
    if (!conversion.error.isEmpty()) return conversion.error;
    if (conversion.identity) return {};
    void* transform = conversion.transform.get();
    const int width = picture.width();
    uchar* bits = picture.bits();
    const qsizetype stride = picture.bytesPerLine();
    // Input and output are both three-byte BGR, so each row is transformed in place; no second
    // buffer is needed.
    forRowBands(picture.height(), std::int64_t(width) * 24, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            cmsDoTransform(transform, bits + y * stride, bits + y * stride, cmsUInt32Number(width));
    });
    return {};
}

QImage CmykToSrgb(const uchar* cmyk, qsizetype stride, int width, int height,
                  const QByteArray& iccProfile, bool inverted, QString* reason) {
    // The REV layout lets lcms2 read inverted samples (255 = no ink) without a pass that flips
    // them.
    const Conversion conversion =
        conversionOf(iccProfile, inverted ? TYPE_CMYK_8_REV : TYPE_CMYK_8);
    if (!conversion.error.isEmpty()) {
        if (reason) *reason = conversion.error;
        return {};
    }
    QImage picture = allocatePixels(width, height, QImage::Format_BGR888);
    if (picture.isNull()) {
        if (reason) *reason = QStringLiteral("out of memory");
        return {};
    }
    void* transform = conversion.transform.get();
    forRowBands(height, std::int64_t(width) * 48, [&](int y0, int y1) {
        // Each source row starts at y·stride, so padding between input rows is skipped; output
        // rows use the picture's own stride.
        for (int y = y0; y < y1; ++y)
            cmsDoTransform(transform, cmyk + y * stride, picture.scanLine(y),
                           cmsUInt32Number(width));
    });
    return picture;
}

} // namespace imaging
