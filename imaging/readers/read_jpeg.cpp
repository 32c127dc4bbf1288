#include "read_jpeg.h"

#include "imaging/colour_profile.h"
#include "imaging/picture_memory.h"

#include <QVector>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace imaging::readers {

namespace {

constexpr int kMaxScans = 500;
constexpr int kMaxWarningsKept = 8;

// libjpeg reports fatal errors by calling error_exit, which must not return: it jumps back to the
// setjmp of the step that called libjpeg. Everything a step needs after the jump lives here, in
// plain memory, so no C++ object is skipped or left half-made by the jump.
struct Session {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    jpeg_progress_mgr progress;
    std::jmp_buf jump;
    char reason[JMSG_LENGTH_MAX];
    bool created;
    bool endedEarly; // libjpeg met the end of the data before the last rows
    QStringList* warnings;
};

Session& sessionOf(j_common_ptr info) {
    return *static_cast<Session*>(info->client_data);
}

[[noreturn]] void failStep(j_common_ptr info) {
    Session& session = sessionOf(info);
    info->err->format_message(info, session.reason);
    std::longjmp(session.jump, 1);
}

// Warnings (level -1) are kept for ilerr.out; trace messages are dropped.
void keepWarning(j_common_ptr info, int level) {
    if (level >= 0) return;
    Session& session = sessionOf(info);
    if (info->err->msg_code == JWRN_JPEG_EOF) session.endedEarly = true;
    if (info->err->num_warnings++ < kMaxWarningsKept) {
        char text[JMSG_LENGTH_MAX];
        info->err->format_message(info, text);
        session.warnings->append(QString::fromLocal8Bit(text));
    }
}

void limitScans(j_common_ptr info) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number <= kMaxScans) return;
    Session& session = sessionOf(info);
    std::snprintf(session.reason, sizeof session.reason, "more than %d scans", kMaxScans);
    std::longjmp(session.jump, 1);
}

// The steps below call libjpeg under a setjmp and hold no C++ object of their own.

bool readHeader(Session& s, const unsigned char* data, unsigned long size) {
    if (setjmp(s.jump)) return false;
    s.info.err = jpeg_std_error(&s.errors);
    s.errors.error_exit = failStep;
    s.info.client_data = &s;
    s.errors.emit_message = keepWarning;
    jpeg_create_decompress(&s.info);
    s.created = true;
    s.progress.progress_monitor = limitScans;
    s.info.progress = &s.progress;
    jpeg_mem_src(&s.info, data, size);
    // APP2 holds the ICC profile, in chunks.
    jpeg_save_markers(&s.info, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&s.info, TRUE);
    return true;
}

// The embedded ICC profile (malloc'd by libjpeg), or none.
bool readProfile(Session& s, JOCTET** profile, unsigned int* length) {
    if (setjmp(s.jump)) return false;
    if (!jpeg_read_icc_profile(&s.info, profile, length)) *profile = nullptr;
    return true;
}

bool startDecompress(Session& s, J_COLOR_SPACE out, std::size_t memoryAllowed) {
    if (setjmp(s.jump)) return false;
    s.info.out_color_space = out;
    s.info.dct_method = JDCT_ISLOW;
    s.info.mem->max_memory_to_use = long(memoryAllowed);
    jpeg_start_decompress(&s.info);
    return true;
}

bool readRows(Session& s, JSAMPROW* rows) {
    if (setjmp(s.jump)) return false;
    while (s.info.output_scanline < s.info.output_height) {
        const JDIMENSION done = s.info.output_scanline;
        if (jpeg_read_scanlines(&s.info, rows + done, s.info.output_height - done) == 0) {
            std::snprintf(s.reason, sizeof s.reason, "no rows after row %u", done);
            return false;
        }
    }
    jpeg_finish_decompress(&s.info);
    return true;
}

// Ends the session whatever state a failed step left it in.
struct SessionEnd {
    Session& s;
    ~SessionEnd() {
        if (s.created) jpeg_destroy_decompress(&s.info);
    }
};

// A CMYK (or YCCK) picture with its profile: its inks decoded, then turned into sRGB through the
// profile. Adobe's files, which carry its APP14 marker, store the inks inverted.
Decoded readCmykThroughProfile(Session& s, const QByteArray& profile, QStringList warnings) {
    const auto failed = [&s] { return Decoded::fail(QString::fromLocal8Bit(s.reason)); };
    if (QString error = checkDeclaredSize(s.info.image_width, s.info.image_height, 32);
        !error.isEmpty())
        return Decoded::fail(error);
    const int width = int(s.info.image_width), height = int(s.info.image_height);
    std::vector<uchar> inks;
    try {
        inks.resize(std::size_t(width) * 4 * std::size_t(height));
    } catch (const std::bad_alloc&) {
        return Decoded::fail(QStringLiteral("out of memory"));
    }
    if (!startDecompress(s, JCS_CMYK, inks.size() + (std::size_t(8) << 20))) return failed();
    if (int(s.info.output_width) != width || int(s.info.output_height) != height ||
        s.info.output_components != 4)
        return Decoded::fail(QStringLiteral("unexpected output layout"));
    std::vector<JSAMPROW> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[std::size_t(y)] = inks.data() + std::size_t(y) * std::size_t(width) * 4;
    if (!readRows(s, rows.data())) return failed();
    if (s.endedEarly) return Decoded::fail(QStringLiteral("the file ends before its last rows"));
    QString reason;
    QImage picture = CmykToSrgb(inks.data(), qsizetype(width) * 4, width, height, profile,
                                s.info.saw_Adobe_marker, &reason);
    if (picture.isNull())
        return Decoded::fail(reason == QLatin1String("out of memory") ? reason
                                                                      : QStringLiteral("profile"));
    Decoded result = Decoded::ok(std::move(picture));
    result.warnings = std::move(warnings);
    return result;
}

} // namespace

Decoded readJpeg(const QByteArray& data, bool* unsupported) {
    *unsupported = false;
    QStringList warnings;
    Session s{};
    s.warnings = &warnings;
    SessionEnd end{s};
    const auto failed = [&s] { return Decoded::fail(QString::fromLocal8Bit(s.reason)); };

    if (!readHeader(s, reinterpret_cast<const unsigned char*>(data.constData()),
                    static_cast<unsigned long>(data.size())))
        return failed();
    QByteArray profile;
    JOCTET* iccData = nullptr;
    unsigned int iccLength = 0;
    if (readProfile(s, &iccData, &iccLength) && iccData != nullptr) {
        profile = QByteArray(reinterpret_cast<const char*>(iccData), qsizetype(iccLength));
        std::free(iccData);
    }
    const bool grey = s.info.jpeg_color_space == JCS_GRAYSCALE;
    if (s.info.jpeg_color_space == JCS_CMYK || s.info.jpeg_color_space == JCS_YCCK) {
        // Without a profile that can be used, the inks are read as Qt reads them.
        if (!profile.isEmpty()) {
            Decoded decoded = readCmykThroughProfile(s, profile, std::move(warnings));
            if (decoded.error.isEmpty() || decoded.error != QLatin1String("profile"))
                return decoded;
        }
        *unsupported = true;
        return Decoded::fail(QStringLiteral("CMYK JPEG"));
    }
    if (QString error = checkDeclaredSize(s.info.image_width, s.info.image_height, grey ? 8 : 24);
        !error.isEmpty())
        return Decoded::fail(error);

    QImage picture = allocatePixels(int(s.info.image_width), int(s.info.image_height),
                                    grey ? QImage::Format_Indexed8 : QImage::Format_BGR888);
    if (picture.isNull()) return Decoded::fail(QStringLiteral("out of memory"));
    // Coefficients of a progressive file need at most twice the picture, unless it has more
    // components than colours (a hostile file); libjpeg's own buffers are small beside them.
    const std::size_t memoryAllowed =
        2 * std::size_t(picture.sizeInBytes()) + (std::size_t(8) << 20);
    if (!startDecompress(s, grey ? JCS_GRAYSCALE : JCS_EXT_BGR, memoryAllowed)) return failed();
    if (int(s.info.output_width) != picture.width() ||
        int(s.info.output_height) != picture.height() || s.info.output_components != (grey ? 1 : 3))
        return Decoded::fail(QStringLiteral("unexpected output layout"));

    std::vector<JSAMPROW> rows(std::size_t(picture.height()));
    for (int y = 0; y < picture.height(); ++y)
        rows[std::size_t(y)] = picture.scanLine(y);
    if (!readRows(s, rows.data())) return failed();
    if (s.endedEarly) return Decoded::fail(QStringLiteral("the file ends before its last rows"));

    if (grey) picture.setColorTable(greyPalette());
    Decoded result = Decoded::ok(std::move(picture));
    result.warnings = std::move(warnings);
    result.colourProfile = std::move(profile);
    return result;
}

} // namespace imaging::readers
