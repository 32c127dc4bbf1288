// Google Benchmark of the hot path of both programs: BMP read (ReadFileIntoDIB) and write
// (WriteDIBToFile) of the 6000 x 4000 photo-like picture, in 24 and 8 bits, beside Qt's own BMP
// reader and writer and a memcpy of the same picture (the floor). The files live in a temporary
// folder, so reads come from the page cache, as the working file's do.
#include "photo.h"

#include "imaging/dib.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstring>
#include <vector>

using namespace imaging;

namespace {

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

DibHandle photo24() {
    static const DibHandle dib = DIBFromImage(bench::makePhoto());
    return dib;
}

// An 8-bit picture of the photo by a fixed 3-3-2 palette (the benchmark times I/O, not a
// quantizer).
DibHandle photo8() {
    static const DibHandle dib = [] {
        const QImage source = DIBImage(photo24());
        QImage indexed(source.size(), QImage::Format_Indexed8);
        QVector<QRgb> table(256);
        for (int i = 0; i < 256; ++i)
            table[i] = qRgb((i >> 5) * 255 / 7, ((i >> 2) & 7) * 255 / 7, (i & 3) * 85);
        indexed.setColorTable(table);
        for (int y = 0; y < source.height(); ++y) {
            const uchar* s = source.constScanLine(y);
            uchar* d = indexed.scanLine(y);
            for (int x = 0; x < source.width(); ++x, s += 3)
                d[x] = uchar((s[2] >> 5) << 5 | (s[1] >> 5) << 2 | s[0] >> 6);
        }
        return DIBFromImage(indexed);
    }();
    return dib;
}

QString fileOf(DibHandle dib, const char* name) {
    const QString path = folder().filePath(QString::fromLatin1(name));
    if (!QFile::exists(path)) WriteDIBToFile(dib, path, FormatBmp);
    return path;
}

void BM_MemcpyFloor(benchmark::State& state) {
    const QImage source = DIBImage(photo24());
    std::vector<uchar> target(size_t(source.sizeInBytes()));
    for (auto _ : state) {
        std::memcpy(target.data(), source.constBits(), target.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * qint64(target.size()));
}

void BM_ReadFileIntoDIB_Bmp(benchmark::State& state) {
    const bool eight = state.range(0) == 8;
    const QString path = eight ? fileOf(photo8(), "photo8.bmp") : fileOf(photo24(), "photo24.bmp");
    for (auto _ : state) {
        const DibHandle dib = ReadFileIntoDIB(path);
        if (!dib) state.SkipWithError("read failed");
        DIBFree(dib);
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

void BM_QtRead_Bmp(benchmark::State& state) {
    const bool eight = state.range(0) == 8;
    const QString path = eight ? fileOf(photo8(), "photo8.bmp") : fileOf(photo24(), "photo24.bmp");
    for (auto _ : state) {
        QImage image(path, "BMP");
        if (image.isNull()) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

// Writes over the file of the previous write. BMP writes leave their sync and the release of
// the replaced file to a background thread, so back-to-back writes also wait for the work of
// the earlier ones whenever it is behind: this is the rate of a long burst.
void BM_WriteDIBToFile(benchmark::State& state) {
    const int code = int(state.range(0));
    const bool eight = state.range(1) == 8;
    const DibHandle dib = eight ? photo8() : photo24();
    const QString path =
        folder().filePath(QStringLiteral("written.%1").arg(code == 0 ? "bmp" : "tif"));
    for (auto _ : state)
        if (!WriteDIBToFile(dib, path, code)) state.SkipWithError("write failed");
    state.SetBytesProcessed(state.iterations() * DIBImage(dib).sizeInBytes());
    FlushPendingWrites();
}

// The same write after the background work of the previous one is done, as an operation of the
// window finds it a moment after the last: what the caller waits for.
void BM_WriteDIBToFile_settled(benchmark::State& state) {
    const int code = int(state.range(0));
    const DibHandle dib = photo24();
    const QString path =
        folder().filePath(QStringLiteral("settled.%1").arg(code == 0 ? "bmp" : "tif"));
    for (auto _ : state) {
        state.PauseTiming();
        FlushPendingWrites();
        state.ResumeTiming();
        if (!WriteDIBToFile(dib, path, code)) state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * DIBImage(dib).sizeInBytes());
    FlushPendingWrites();
}

void BM_QtWrite_Bmp(benchmark::State& state) {
    const bool eight = state.range(0) == 8;
    const QImage image = DIBImage(eight ? photo8() : photo24());
    const QString path = folder().filePath(QStringLiteral("qt.bmp"));
    for (auto _ : state) {
        QSaveFile file(path);
        file.open(QIODevice::WriteOnly);
        QImageWriter writer(&file, "bmp");
        if (!writer.write(image) || !file.commit()) state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * image.sizeInBytes());
}

} // namespace

BENCHMARK(BM_MemcpyFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadFileIntoDIB_Bmp)->Arg(24)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QtRead_Bmp)->Arg(24)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteDIBToFile)
    ->Args({0, 24})
    ->Args({0, 8})
    ->Args({17, 24})
    ->Args({16, 24})
    ->Args({19, 24})
    ->Args({16, 8})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_WriteDIBToFile_settled)->Arg(0)->Arg(17)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QtWrite_Bmp)->Arg(24)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
