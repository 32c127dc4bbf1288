#pragma once

// The boundary between the picture route of the opening and its metafile renderers, which live in
// a module of their own (lumbrado-metafile.so) loaded on the first metafile opened: libwmf (with
// libX11 and its font code), libemf2svg (with libuemf) and Qt SVG would otherwise cost every
// start of the window their loading, about 4 ms. The module needs nothing of the program but Qt.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace document {

enum class MetafileKind { Wmf, Emf };

// The module's one entry point, found by this name: renders the metafile bytes at 96 dpi. A null
// picture when it cannot, or when a side would be over maxSide. Transparent parts stay
// transparent. scratchFolder: a private folder where libwmf's font map may be written.
using MetafileRenderFunction = QImage (*)(MetafileKind kind, const QByteArray& bytes,
                                          const QString& scratchFolder, int maxSide);
inline constexpr char kMetafileRenderSymbol[] = "lumbradoRenderMetafile";
inline constexpr char kMetafileModuleName[] = "lumbrado-metafile.so";

} // namespace document
