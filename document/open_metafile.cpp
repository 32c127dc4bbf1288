// Metafiles are rendered by the module lumbrado-metafile.so (metafile_module.h), loaded on the
// first one opened.
#include "metafile_module.h"
#include "open_picture.h"

#include "imaging/error_report.h"
#include "imaging/readers/module_loader.h"
#include "platform/temp_folder.h"

#include <QFile>

namespace document {

namespace {

// 64 * 1024 * 1024 = 67,108,864 bytes; a larger file is refused before anything is read.
constexpr qint64 maxMetafileBytes = 64 * 1024 * 1024;

QByteArray readWhole(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxMetafileBytes) return {};
    return file.readAll();
}

QImage render(MetafileKind kind, const QString& path) {
    const QByteArray bytes = readWhole(path);
    // An unopenable, oversized or empty file all give empty bytes, and each ends here with a null
    // picture before the module is looked up.
    if (bytes.isEmpty()) return {};
    const auto& module = imaging::readers::moduleEntry(kMetafileModuleName, kMetafileRenderSymbol);
    if (module.entry == nullptr) {
        // The report names the public function, RenderWmf or RenderEmf, with the module's own
        // error text.
        imaging::reportFailure(kind == MetafileKind::Wmf ? "RenderWmf" : "RenderEmf", path,
                               module.error);
        return {};
    }
    const auto renderFunction = reinterpret_cast<MetafileRenderFunction>(module.entry);
    // The module gets maxPictureSide as its limit; its result is flattened onto white.
    return OnWhite(renderFunction(kind, bytes, platform::tempFolder(), maxPictureSide));
}

} // namespace

QImage RenderWmf(const QString& path) {
    return render(MetafileKind::Wmf, path);
}

QImage RenderEmf(const QString& path) {
    return render(MetafileKind::Emf, path);
}

} // namespace document
