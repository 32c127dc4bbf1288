/*
 * Decodes through the GraphicsMagick module, which is looked up on each call by moduleEntry. The
 * store's size limit and its allocation and size-check routines are passed to the module's read
 * entry. The result comes back either as a finished picture or as indices plus a palette to be
 * joined here.
 */
#include "read_magick.h"

#include "magick_module.h"
#include "module_loader.h"

#include "imaging/picture_memory.h"
#include "imaging/pixel_store.h"

namespace imaging::readers {

Decoded readWithMagick(QByteArray data, const char* coder) {
    const ModuleEntry& module = moduleEntry(kMagickModuleName, kMagickReadSymbol);
    if (!module.entry)
        return Decoded::fail(
            QStringLiteral("the GraphicsMagick decoder cannot be loaded (%1)").arg(module.error));
    const auto read = reinterpret_cast<MagickReadFunction>(module.entry);
    // The request points at this function's own by-value copy of the bytes, not at the caller's
    // array.
    const MagickRequest request{&data, coder, kMaxPictureBytes, checkDeclaredSize, allocatePixels};
    MagickResult result;
    read(request, result);
    if (!result.error.isEmpty()) return Decoded::fail(result.error);
    // An empty palette means the module's picture is already in store form.
    if (result.palette.isEmpty()) return Decoded::ok(result.image);
    QImage picture = finishPalettePicture(result.image, result.palette);
    if (picture.isNull()) return Decoded::fail(QStringLiteral("out of memory"));
    return Decoded::ok(picture);
}

} // namespace imaging::readers
