#pragma once

// The desktop integration files kept in data/desktop, read as a desktop reads them.

#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>

namespace desktopfiles {

inline const QStringList& desktopIds() {
    static const QStringList ids = {QStringLiteral("org.lumbrado.lumbrado"),
                                    QStringLiteral("org.lumbrado.quelbrin")};
    return ids;
}

inline QString path(const QString& relative) {
    return QStringLiteral(LUMBRADO_SOURCE_DIR "/data/desktop/") + relative;
}

// The keys of a desktop entry's [Desktop Entry] group with their raw values; comments, blank
// lines and other groups left out. Empty when the file cannot be read.
inline QMap<QString, QString> desktopEntry(const QString& id) {
    QMap<QString, QString> keys;
    QFile file(path(id + QStringLiteral(".desktop")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return keys;
    bool inEntry = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1Char('['))) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (inEntry && equals > 0)
            keys.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return keys;
}

// A list value (";"-separated, with a final ";"), as its items.
inline QStringList listValue(const QString& value) {
    return value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

} // namespace desktopfiles
