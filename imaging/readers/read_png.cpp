/*
 * Decodes a PNG by driving libpng over bytes held in memory. A Session serves those bytes through
 * readBytes; on a fatal error, failStep records the reason and jumps back into whichever step is
 * running. readRows then writes straight into the picture's scan lines. Each step, readHeader,
 * then setUpOutput, then readRows, runs under its own setjmp and reports failure as false. Between
 * the steps, readPng picks a layout, checks the declared size and the row length, and allocates
 * the picture. SessionEnd frees libpng's structs on every return once the read struct exists.
 */
#include "read_png.h"

#include "imaging/picture_memory.h"
#include "imaging/pixel_store.h"

#include <QVector>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

#include <png.h>

namespace imaging::readers {

namespace {

// Warnings after the eighth are dropped, so a file that repeats one many times adds at most 8
// lines.
constexpr int kMaxWarningsKept = 8;

// libpng reports fatal errors through png_error, which jumps back to the setjmp of the step that
// called it (png_jmpbuf). Everything a step needs after the jump lives here, in plain memory.
struct Session {
    png_structp png;
    png_infop info;
    const unsigned char* data;
    std::size_t size;
    std::size_t position;
    // A fixed array, so the reason survives the longjmp with no C++ destructor involved; messages
    // are cut to 255 characters.
    char reason[256];
    QStringList* warnings;
};

// The error pointer is the Session address given to png_create_read_struct.
Session& sessionOf(png_structp png) {
    return *static_cast<Session*>(png_get_error_ptr(png));
}

// Never returns: png_longjmp lands at the setjmp of the step currently running.
void failStep(png_structp png, png_const_charp message) {
    Session& s = sessionOf(png);
    std::snprintf(s.reason, sizeof s.reason, "%s", message);
    png_longjmp(png, 1);
}

void keepWarning(png_structp png, png_const_charp message) {
    Session& s = sessionOf(png);
    if (s.warnings->size() < kMaxWarningsKept) s.warnings->append(QString::fromLatin1(message));
}

void readBytes(png_structp png, png_bytep out, png_size_t length) {
    auto& s = *static_cast<Session*>(png_get_io_ptr(png));
    // position never passes size, so the subtraction cannot wrap; a short read becomes a fatal
    // error through failStep.
    if (length > s.size - s.position) png_error(png, "the file ends before its last rows");
    std::memcpy(out, s.data + s.position, length);
    s.position += length;
}

// How the file's pixels are brought into the store.
enum class Layout { Palette, GreyRamp, Colour };

struct Header {
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0;
    bool transparency = false;   // a tRNS chunk
    png_bytep profile = nullptr; // an iCCP chunk's ICC profile, held by the info struct
    png_uint_32 profileLength = 0;
};

// The steps below call libpng under a setjmp and hold no C++ object of their own.

bool readHeader(Session& s, Header& h) {
    // A nonzero return means failStep jumped here. Each step sets its own point, because jumping
    // into a function that has already returned is undefined.
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_set_read_fn(s.png, &s, readBytes);
    png_read_info(s.png, s.info);
    png_get_IHDR(s.png, s.info, &h.width, &h.height, &h.bitDepth, &h.colourType, nullptr, nullptr,
                 nullptr);
    h.transparency = png_get_valid(s.png, s.info, PNG_INFO_tRNS) != 0;
    png_charp name = nullptr;
    int compression = 0;
    // With no iCCP chunk, the profile stays null. When there is one, the pointer is into the info
    // struct and stays valid only until SessionEnd destroys it.
    if (!png_get_iCCP(s.png, s.info, &name, &compression, &h.profile, &h.profileLength))
        h.profile = nullptr;
    return true;
}

bool setUpOutput(Session& s, const Header& h, Layout layout) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    if (layout == Layout::Colour) {
        // 16-bit samples are scaled to 8 with rounding rather than cut.
        png_set_scale_16(s.png);
        // Only what the file needs: each transformation is a pass over every row.
        if (h.bitDepth < 8 || h.transparency) png_set_expand(s.png); // low-bit grey, tRNS
        if (!(h.colourType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(s.png);
        if ((h.colourType & PNG_COLOR_MASK_ALPHA) || h.transparency) {
            png_color_16 white{};
            white.red = white.green = white.blue = white.gray = 255;
            // Alpha, whether from a channel or from tRNS, is composited onto white, leaving three
            // channels.
            png_set_background(s.png, &white, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
        }
        // The bytes come out blue, green, red, the order Format_BGR888 stores.
        png_set_bgr(s.png);
    } else {
        png_set_scale_16(s.png);
        png_set_packing(s.png); // 1, 2 and 4-bit indices or greys one per byte
    }
    // Interlaced files are assembled into whole rows before png_read_image returns them.
    png_set_interlace_handling(s.png);
    // This must come before png_get_rowbytes, so the row length reflects the transformations set
    // above.
    png_read_update_info(s.png, s.info);
    return true;
}

bool readRows(Session& s, png_bytepp rows) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_read_image(s.png, rows);
    // Chunks after the image data are read too, so damage there also fails the decode.
    png_read_end(s.png, nullptr);
    return true;
}

// The palette with its tRNS alphas laid on white, as FlattenedOnWhite lays a palette.
QVector<QRgb> paletteOnWhite(const Session& s) {
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(s.png, s.info, &colours, &count);
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    png_get_tRNS(s.png, s.info, &alphas, &alphaCount, nullptr);
    // The table holds at least one entry, even when the PLTE holds none.
    QVector<QRgb> table(std::max(count, 1));
    for (int i = 0; i < count; ++i) {
        // Entries beyond the tRNS count are opaque.
        const int a = i < alphaCount ? alphas[i] : 255;
        table[i] = OnWhite(qRgba(colours[i].red, colours[i].green, colours[i].blue, a));
    }
    return table;
}

struct SessionEnd {
    Session& s;
    ~SessionEnd() { png_destroy_read_struct(&s.png, &s.info, nullptr); }
};

} // namespace

Decoded readPng(const QByteArray& data) {
    QStringList warnings;
    Session s{};
    s.data = reinterpret_cast<const unsigned char*>(data.constData());
    s.size = std::size_t(data.size());
    s.warnings = &warnings;
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, failStep, keepWarning);
    if (!s.png) return Decoded::fail(QStringLiteral("out of memory"));
    s.info = png_create_info_struct(s.png);
    SessionEnd end{s};
    if (!s.info) return Decoded::fail(QStringLiteral("out of memory"));
    // The reason is the one failStep wrote into the session.
    const auto failed = [&s] { return Decoded::fail(QString::fromLatin1(s.reason)); };

    Header h;
    if (!readHeader(s, h)) return failed();
    const bool palette = h.colourType == PNG_COLOR_TYPE_PALETTE;
    // Grey with tRNS goes the Colour way, so its transparent grey can be laid on white.
    const bool grey = h.colourType == PNG_COLOR_TYPE_GRAY && !h.transparency;
    const Layout layout = palette ? Layout::Palette : grey ? Layout::GreyRamp : Layout::Colour;
    const int storeBits = layout == Layout::Colour ? 24 : 8;
    if (QString error = checkDeclaredSize(h.width, h.height, storeBits); !error.isEmpty())
        return Decoded::fail(error);
    if (!setUpOutput(s, h, layout)) return failed();
    // The transformed rows must match the store's rows exactly, since libpng writes into them
    // directly. For example, 100 pixels wide gives 300 bytes in Colour and 100 bytes for packed
    // 4-bit grey.
    if (png_get_rowbytes(s.png, s.info) != std::size_t(h.width) * (storeBits / 8))
        return Decoded::fail(QStringLiteral("unexpected output layout"));

    QImage picture =
        allocatePixels(int(h.width), int(h.height),
                       layout == Layout::Colour ? QImage::Format_BGR888 : QImage::Format_Indexed8);
    if (picture.isNull()) return Decoded::fail(QStringLiteral("out of memory"));
    std::vector<png_bytep> rows(h.height);
    for (int y = 0; y < picture.height(); ++y)
        rows[std::size_t(y)] = picture.scanLine(y);
    if (!readRows(s, rows.data())) return failed();

    Decoded result;
    if (layout == Layout::Colour) {
        result = Decoded::ok(std::move(picture));
    } else {
        const QVector<QRgb> table =
            palette ? paletteOnWhite(s) : greyPalette(1 << std::min(h.bitDepth, 8));
        result.image = finishPalettePicture(std::move(picture), table);
        if (result.image.isNull()) return Decoded::fail(QStringLiteral("out of memory"));
    }
    result.warnings = std::move(warnings);
    // The profile is copied here, before SessionEnd frees the info struct that owns it.
    if (h.profile != nullptr)
        result.colourProfile =
            QByteArray(reinterpret_cast<const char*>(h.profile), qsizetype(h.profileLength));
    return result;
}

} // namespace imaging::readers
