// The metafile renderers, built as the module lumbrado-metafile.so (see metafile_module.h):
// Windows metafiles through libwmf's gd device (to PNG in memory), enhanced metafiles through
// libemf2svg to SVG, drawn by Qt SVG.
#include "metafile_module.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryFile>

#include <cstdio>
#include <cstdlib>

extern "C" {
#include <emf2svg.h>
}
#include <libwmf/api.h>
#include <libwmf/gd.h>

namespace document {

namespace {

// libwmf draws text with the 13 PostScript standard fonts, which Debian no longer ships as
// Type 1 files. A Ghostscript-style font map points those names at the metric-compatible
// Liberation fonts (DejaVu when they are missing); FreeType reads TrueType as well.
bool writeFontMap(QTemporaryFile& file, const QString& folder) {
    // Each of the 14 names gets one map line from the Liberation prefix and its suffix: Times-Bold
    // points at LiberationSerif-Bold.ttf in that folder, or at the DejaVu file when that one is
    // absent.
    const QString liberation = QStringLiteral("/usr/share/fonts/truetype/liberation/Liberation");
    const QString fallback = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    const struct {
        const char* name;
        const char* file;
    } fonts[] = {{"Times-Roman", "Serif-Regular"}, {"Times-Italic", "Serif-Italic"},
                 {"Times-Bold", "Serif-Bold"},     {"Times-BoldItalic", "Serif-BoldItalic"},
                 {"Helvetica", "Sans-Regular"},    {"Helvetica-Oblique", "Sans-Italic"},
                 {"Helvetica-Bold", "Sans-Bold"},  {"Helvetica-BoldOblique", "Sans-BoldItalic"},
                 {"Courier", "Mono-Regular"},      {"Courier-Oblique", "Mono-Italic"},
                 {"Courier-Bold", "Mono-Bold"},    {"Courier-BoldOblique", "Mono-BoldItalic"},
                 {"Symbol", "Sans-Regular"},       {"ZapfDingbats", "Sans-Regular"}};
    // Qt replaces XXXXXX with a unique part; the caller's QTemporaryFile owns the file, so it
    // exists until the render returns.
    file.setFileTemplate(folder + QStringLiteral("/wmf-fontmap-XXXXXX"));
    if (!file.open()) return false;
    QByteArray map;
    for (const auto& font : fonts) {
        QString path = liberation + QLatin1String(font.file) + QStringLiteral(".ttf");
        if (!QFile::exists(path)) path = fallback;
        map += '/' + QByteArray(font.name) + " (" + QFile::encodeName(path) + ") ;\n";
    }
    // The flush matters because libwmf reads the map from its path, not through this object.
    const bool written = file.write(map) == map.size() && file.flush();
    return written;
}

QImage renderWmf(const QByteArray& bytes, const QString& scratchFolder, int maxSide) {
    // Inputs shorter than 18 bytes are refused before any file or library call.
    if (bytes.size() < 18) return {};

    QTemporaryFile fontMap;
    if (!writeFontMap(fontMap, scratchFolder)) return {};
    // options holds a pointer into this array, so it must outlive the API calls below.
    QByteArray fontMapPath = QFile::encodeName(fontMap.fileName());

    wmfAPI* api = nullptr;
    wmfAPI_Options options{};
    options.function = wmf_gd_function;
    options.gs_fontmap_file = fontMapPath.data();
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_GS_FONTMAP | WMF_OPT_IGNORE_NONFATAL |
                                WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
        // A failed create may still hand back an api, which is destroyed here.
        if (api != nullptr) wmf_api_destroy(api);
        return {};
    }
    QImage result;
    char* png = nullptr;
    size_t pngSize = 0;
    FILE* sink = nullptr;
    wmf_gd_t* gd = WMF_GD_GetData(api);
    wmfD_Rect bbox{};
    unsigned int width = 0;
    unsigned int height = 0;
    auto* data = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.constData()));
    // The gd device must support PNG; sizes come from wmf_display_size at 96 dpi on both axes, and
    // a picture wider or taller than maxSide is refused before any output stream exists.
    if ((gd->flags & WMF_GD_SUPPORTS_PNG) != 0 &&
        wmf_mem_open(api, data, long(bytes.size())) == wmf_E_None) {
        if (wmf_scan(api, 0, &bbox) == wmf_E_None &&
            wmf_display_size(api, &width, &height, 96, 96) == wmf_E_None && width > 0 &&
            height > 0 && width <= unsigned(maxSide) && height <= unsigned(maxSide) &&
            (sink = open_memstream(&png, &pngSize)) != nullptr) {
            gd->type = wmf_gd_png;
            gd->flags |= WMF_GD_OUTPUT_FILE;
            gd->file = sink;
            gd->width = width;
            gd->height = height;
            gd->bbox = bbox;
            const wmf_error_t played = wmf_play(api, 0, &bbox);
            // Closing the stream sets png and pngSize to the final buffer, so decoding comes after
            // it; the buffer is freed whether or not decoding succeeded.
            std::fclose(sink);
            if (played == wmf_E_None && png != nullptr)
                result = QImage::fromData(reinterpret_cast<const uchar*>(png), int(pngSize), "PNG");
            std::free(png);
        }
        // The memory source is closed only after a successful open; the api is destroyed on every
        // path past its creation.
        wmf_mem_close(api);
    }
    wmf_api_destroy(api);
    return result;
}

QImage renderEmf(QByteArray bytes, int maxSide) {
    if (bytes.size() < 88) return {}; // shorter than an EMR_HEADER record
    generatorOptions options{};
    char svgNamespace[] = "";
    options.nameSpace = svgNamespace;
    options.verbose = false;
    options.emfplus = true;
    options.svgDelimiter = true;
    char* svg = nullptr;
    size_t svgSize = 0;
    // The SVG buffer is freed whether or not the conversion succeeded, and copied only when
    // emf2svg returned nonzero.
    const int ok = emf2svg(bytes.data(), size_t(bytes.size()), &svg, &svgSize, &options);
    QByteArray document;
    if (svg != nullptr) {
        if (ok != 0) document = QByteArray(svg, qsizetype(svgSize));
        std::free(svg);
    }
    if (document.isEmpty()) return {};
    QSvgRenderer renderer(document);
    if (!renderer.isValid()) return {};
    // The SVG's default size becomes the bitmap size; an empty size or a side above maxSide gives
    // a null image.
    const QSize size = renderer.defaultSize();
    if (size.width() < 1 || size.height() < 1 || size.width() > maxSide || size.height() > maxSide)
        return {};
    QImage out(size, QImage::Format_RGB32);
    // White goes under the drawing, so transparent parts come out white in the 32-bit RGB image.
    out.fill(Qt::white);
    QPainter painter(&out);
    renderer.render(&painter);
    return out;
}

} // namespace

} // namespace document

// C linkage and default visibility keep the name unmangled and exported, so it can be looked up by
// name in the loaded module; every kind other than Wmf goes to the EMF renderer.
extern "C" __attribute__((visibility("default"))) QImage
lumbradoRenderMetafile(document::MetafileKind kind, const QByteArray& bytes,
                       const QString& scratchFolder, int maxSide) {
    return kind == document::MetafileKind::Wmf ? document::renderWmf(bytes, scratchFolder, maxSide)
                                               : document::renderEmf(bytes, maxSide);
}
