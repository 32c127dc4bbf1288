// Google Benchmark of opening a photo: ReadFileIntoDIB of the 6000 x 4000 photo-like picture as
// a JPEG (quality 90) and as a PNG, beside the floor of each format: libjpeg-turbo's decode into
// one reused row (what its own djpeg does, minus the writing) and libpng's, and beside Qt's
// readers, which the library used before. Reads come from the page cache.
// Colours: the conversion of the photo from Display P3 to sRGB beside lcms2's own transform of
// the same pixels (built once, one call over the whole picture, one thread); and the JPEG read
// when it carries a Display P3 or an sRGB profile, beside the same JPEG without one.
#include "photo.h"

#include "imaging/colour_profile.h"
#include "imaging/dib.h"

#include <benchmark/benchmark.h>

#include <QColorSpace>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <lcms2.h>
#include <png.h>

using namespace imaging;

namespace {

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

const QImage& photo() {
    static const QImage picture = bench::makePhoto();
    return picture;
}

// Display P3: the DCI-P3 primaries, D65, the sRGB curve.
QByteArray displayP3() {
    imaging::RgbCoding p3;
    p3.redX = 0.680, p3.redY = 0.320;
    p3.greenX = 0.265, p3.greenY = 0.690;
    return imaging::ProfileOfCoding(p3);
}

// The photo written once in each format, with the colour profile named ("p3", "srgb") or none;
// the path.
QString photoFile(const char* format, const char* profile = "") {
    const QString path = folder().filePath(
        QStringLiteral("photo%1.%2").arg(QLatin1String(profile), QLatin1String(format)));
    if (!QFile::exists(path)) {
        QImage picture = photo();
        if (QLatin1String(profile) == QLatin1String("p3"))
            picture.setColorSpace(QColorSpace::fromIccProfile(displayP3()));
        else if (QLatin1String(profile) == QLatin1String("srgb"))
            picture.setColorSpace(QColorSpace::SRgb);
        picture.save(path, format, QLatin1String(format) == QLatin1String("jpg") ? 90 : -1);
    }
    return path;
}

void BM_ReadFileIntoDIB(benchmark::State& state, const char* format) {
    const QString path = photoFile(format);
    for (auto _ : state) {
        const DibHandle dib = ReadFileIntoDIB(path);
        if (!dib) state.SkipWithError("read failed");
        DIBFree(dib);
    }
}

void BM_QtRead(benchmark::State& state, const char* format) {
    const QString path = photoFile(format);
    for (auto _ : state) {
        QImageReader reader(path);
        const QImage image = reader.read();
        if (image.isNull()) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(image.constBits());
    }
}

// libjpeg-turbo's decode of the whole file into one row, over and over: the floor.
void BM_LibjpegFloor(benchmark::State& state) {
    QFile file(photoFile("jpg"));
    file.open(QIODevice::ReadOnly);
    const QByteArray data = file.readAll();
    for (auto _ : state) {
        jpeg_decompress_struct info;
        jpeg_error_mgr errors;
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()),
                     static_cast<unsigned long>(data.size()));
        jpeg_read_header(&info, TRUE);
        info.out_color_space = JCS_EXT_BGR;
        jpeg_start_decompress(&info);
        std::vector<unsigned char> row(std::size_t(info.output_width) * 3);
        JSAMPROW rows[1] = {row.data()};
        while (info.output_scanline < info.output_height)
            jpeg_read_scanlines(&info, rows, 1);
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
    }
}

// libpng's decode of the whole file into one row, over and over: the floor.
void BM_LibpngFloor(benchmark::State& state) {
    const QByteArray path = photoFile("png").toLocal8Bit();
    for (auto _ : state) {
        FILE* file = std::fopen(path.constData(), "rb");
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_init_io(png, file);
        png_read_info(png, info);
        png_set_bgr(png);
        png_read_update_info(png, info);
        std::vector<unsigned char> row(png_get_rowbytes(png, info));
        for (png_uint_32 y = 0; y < png_get_image_height(png, info); ++y)
            png_read_row(png, row.data(), nullptr);
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
    }
}

// The store's picture of the photo (BGR), converted from Display P3 to sRGB in place; a fresh
// copy for each run, made outside the timing.
void BM_ConvertToSrgb(benchmark::State& state) {
    const QByteArray profile = displayP3();
    const QImage source = photo().convertToFormat(QImage::Format_BGR888);
    for (auto _ : state) {
        state.PauseTiming();
        QImage picture = source.copy();
        state.ResumeTiming();
        const QString error = imaging::ConvertToSrgb(picture, profile);
        if (!error.isEmpty()) state.SkipWithError("conversion failed");
        benchmark::DoNotOptimize(picture.constBits());
    }
}

// lcms2's own transform of the same pixels, built once: the floor.
void BM_LcmsTransformFloor(benchmark::State& state) {
    const QByteArray icc = displayP3();
    cmsHPROFILE input = cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size()));
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM transform = cmsCreateTransform(input, TYPE_BGR_8, srgb, TYPE_BGR_8,
                                                 INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    const QImage source = photo().convertToFormat(QImage::Format_BGR888);
    for (auto _ : state) {
        state.PauseTiming();
        QImage picture = source.copy();
        state.ResumeTiming();
        // The rows are contiguous: one call over the whole picture.
        cmsDoTransform(transform, picture.bits(), picture.bits(),
                       cmsUInt32Number(picture.width()) * cmsUInt32Number(picture.height()));
        benchmark::DoNotOptimize(picture.constBits());
    }
    cmsDeleteTransform(transform);
    cmsCloseProfile(srgb);
    cmsCloseProfile(input);
}

void BM_ReadJpegWithProfile(benchmark::State& state, const char* profile) {
    const QString path = photoFile("jpg", profile);
    for (auto _ : state) {
        const DibHandle dib = ReadFileIntoDIB(path);
        if (!dib) state.SkipWithError("read failed");
        DIBFree(dib);
    }
}

} // namespace

BENCHMARK(BM_ConvertToSrgb)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LcmsTransformFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadJpegWithProfile, none, "")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadJpegWithProfile, srgb, "srgb")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadJpegWithProfile, display_p3, "p3")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadFileIntoDIB, jpeg, "jpg")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LibjpegFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_QtRead, jpeg, "jpg")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadFileIntoDIB, png, "png")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LibpngFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_QtRead, png, "png")->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
