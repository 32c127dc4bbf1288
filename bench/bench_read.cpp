// Google Benchmark of opening a photo: ReadFileIntoDIB of the 6000 x 4000 photo-like picture as
// a JPEG (quality 90) and as a PNG, beside the floor of each format: libjpeg-turbo's decode into
// one reused row (what its own djpeg does, minus the writing) and libpng's, and beside Qt's
// readers, which the library used before. Reads come from the page cache.
#include "photo.h"

#include "imaging/dib.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <png.h>

using namespace imaging;

namespace {

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// The photo written once in each format; the path.
QString photoFile(const char* format) {
    const QString path = folder().filePath(QStringLiteral("photo.") + QLatin1String(format));
    if (!QFile::exists(path)) {
        const QImage photo = bench::makePhoto();
        photo.save(path, format, QLatin1String(format) == QLatin1String("jpg") ? 90 : -1);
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

} // namespace

BENCHMARK_CAPTURE(BM_ReadFileIntoDIB, jpeg, "jpg")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LibjpegFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_QtRead, jpeg, "jpg")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadFileIntoDIB, png, "png")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LibpngFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_QtRead, png, "png")->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
