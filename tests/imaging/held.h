#pragma once

#include "imaging/dib.h"

#include <QImage>

// A picture of the image library that is freed at the end of the scope.
struct Held {
    imaging::DibHandle dib;
    explicit Held(const QImage& picture) : dib(imaging::DIBFromImage(picture)) {}
    explicit Held(imaging::DibHandle handle) : dib(handle) {}
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() { imaging::DIBFree(dib); }
    QImage image() const { return imaging::DIBImage(dib); }
};
