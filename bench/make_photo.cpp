// bench_make_photo OUT.bmp [WIDTH HEIGHT]: writes the benchmark picture as a 24-bit BMP with
// the image library's own writer, for bench/compare.sh.
#include "photo.h"

#include "imaging/dib.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fputs("usage: bench_make_photo OUT.bmp [WIDTH HEIGHT]\n", stderr);
        return 2;
    }
    const int w = argc == 4 ? std::atoi(argv[2]) : bench::kPhotoWidth;
    const int h = argc == 4 ? std::atoi(argv[3]) : bench::kPhotoHeight;
    const imaging::DibHandle dib = imaging::DIBFromImage(bench::makePhoto(w, h));
    if (!dib || !(imaging::WriteDIBToFile(dib, QString::fromLocal8Bit(argv[1]), 0) & 0xffff)) {
        std::fputs("bench_make_photo: cannot write the picture\n", stderr);
        return 1;
    }
    return 0;
}
