/*
 * Turns the bytes of Vistoral.ini into the program's configuration. LoadConfigurationFile reads
 * the first existing path from ConfigurationPaths, and DecodeConfigurationBytes turns the bytes
 * into text. ReadConfiguration then walks the sections in a fixed order through an ItemReader,
 * classify and readSection. A section without its end mark stops the reading, and
 * ConfigurationEnds records which end actions ran, so ShowConfiguredCaptions only replaces
 * captions whose section was complete. ApplyConfigurationFile chains these steps, and the XDG
 * helpers supply the default folders.
 */
#include "configuration.h"

#include "menu_bar.h"

#include "platform/install_layout.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cmath>
#include <optional>

namespace shell {

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}
bool isLineEnd(QChar c) {
    return c == u'\r' || c == u'\n';
}

// Takes items one after another from the text.
class ItemReader {
public:
    // The reader keeps a reference to the text, so the text must outlive it.
    explicit ItemReader(const QString& text) : text(text) {}

    std::optional<QString> next() {
        // Leading blanks and line ends are skipped, so empty lines yield no item.
        while (at < text.size() && (isBlank(text[at]) || isLineEnd(text[at])))
            ++at;
        if (at >= text.size()) return std::nullopt;
        QString item;
        if (text[at] == u'"') {
            const qsizetype close = text.indexOf(u'"', at + 1);
            // An unclosed quote makes the item run to the end of the text. For example, "abc with
            // no closing quote gives abc.
            const qsizetype end = close < 0 ? text.size() : close;
            item = text.mid(at + 1, end - at - 1);
            at = end < text.size() ? end + 1 : end;
            // Whatever follows the closing quote up to a comma or line end is dropped.
            while (at < text.size() && text[at] != u',' && !isLineEnd(text[at]))
                ++at;
        } else {
            const qsizetype start = at;
            while (at < text.size() && text[at] != u',' && !isLineEnd(text[at]))
                ++at;
            item = text.mid(start, at - start);
        }
        // Exactly one comma is taken. So "a,,b" gives the items "a", "" and "b", and classify
        // skips the empty one.
        if (at < text.size() && text[at] == u',') ++at;
        return item;
    }

private:
    const QString& text;
    qsizetype at = 0;
};

enum class Kind { Skipped, EndMark, Entry };

struct Item {
    Kind kind = Kind::Skipped;
    double key = 0;
    QString value;
};

Item classify(const QString& item) {
    Item out;
    if (item.startsWith(u'[')) return out;
    const qsizetype equals = item.indexOf(u'=');
    if (equals < 0) return out;
    // Only the character right after the first "=" is checked. So "5= *" is an entry whose value
    // is " *", not an end mark.
    if (equals + 1 < item.size() && item[equals + 1] == u'*') {
        out.kind = Kind::EndMark;
        return out;
    }
    out.kind = Kind::Entry;
    // The split is at the first "=", so the value may itself contain "=".
    out.key = ConfigurationKey(item.left(equals));
    out.value = item.mid(equals + 1);
    return out;
}

// Reads one section into a table of limit + 1 cells (shifted by `shift`). Returns true when its
// end mark was read, false at the end of the text.
template <std::size_t N>
bool readSection(ItemReader& reader, std::array<QString, N>& table, int limit, int shift,
                 bool enclose) {
    while (const auto text = reader.next()) {
        const Item item = classify(*text);
        if (item.kind == Kind::EndMark) return true;
        if (item.kind != Kind::Entry) continue;
        // Keys that name no cell are dropped without notice. When a key repeats, the later entry
        // wins.
        const std::optional<int> cell = EntryCell(item.key, limit);
        if (!cell) continue;
        // With shift 1, as for extensionLists, key 10 lands in cell 11 of a 12-cell table.
        table[std::size_t(*cell + shift)] =
            enclose ? QLatin1Char('-') + item.value + QLatin1Char('-') : item.value;
    }
    return false;
}

// The bytes 0x80..0x9F of Windows-1252; the others are those of Latin-1.
constexpr char16_t cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

std::optional<int> EntryCell(double key, int limit) {
    // The range is tested on the number itself, before any conversion: a key such as -1e300
    // fits no integer. No table has a cell below 0.
    if (!(key <= limit) || !(key >= -0.5)) return std::nullopt;
    return int(std::nearbyint(key)); // halves go to the even neighbour
}

double ConfigurationKey(const QString& text) {
    // Blanks anywhere in the number are ignored.
    QString s;
    for (QChar c : text)
        if (!isBlank(c) && !isLineEnd(c)) s.append(c);
    qsizetype i = 0;
    QString number;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) number.append(s[i++]);
    const qsizetype digitsStart = i;
    // Only ASCII digits count, so digits from other scripts end the number.
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128)
        number.append(s[i++]);
    qsizetype digits = i - digitsStart;
    if (i < s.size() && s[i] == u'.') {
        number.append(s[i++]);
        const qsizetype fractionStart = i;
        while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128)
            number.append(s[i++]);
        digits += i - fractionStart;
    }
    // A key with no digit, such as "abc", "+" or ".", becomes 0 and so names cell 0.
    if (digits == 0) return 0;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E' || s[i] == u'd' || s[i] == u'D')) {
        qsizetype j = i + 1;
        QString exponent = QStringLiteral("e");
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) exponent.append(s[j++]);
        const qsizetype expStart = j;
        while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128)
            exponent.append(s[j++]);
        if (j > expStart) number.append(exponent);
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    // A number too large for a double, such as "1e999", also gives 0.
    return ok && std::isfinite(value) ? value : 0;
}

ConfigurationEnds ReadConfiguration(const QString& text, Configuration& s) {
    ConfigurationEnds ends;
    ItemReader reader(text);
    // Each section is read only after the previous one ended. A missing end mark returns at once,
    // leaving the later tables as they were.
    if (!readSection(reader, s.programCaptions, 40, 0, false)) return ends;
    ends.programCaptions = true;
    if (!readSection(reader, s.programCommands, 40, 0, false)) return ends;
    if (!readSection(reader, s.converterCaptions, 10, 0, false)) return ends;
    ends.converterCaptions = true;
    if (!readSection(reader, s.converterCommands, 10, 0, false)) return ends;
    if (!readSection(reader, s.filterParts, 10, 0, false)) return ends;
    ends.filter = true;
    QStringList pieces;
    // All ten cells are joined, empty ones included, so parts 1 and 2 alone give "a|b||||||||".
    for (int k = 1; k <= 10; ++k)
        pieces.append(s.filterParts[std::size_t(k)]);
    s.openFilter = pieces.join(QLatin1Char('|'));
    // For example, key 1 with the value jpg puts "-jpg-" into cell 2.
    if (!readSection(reader, s.extensionLists, 10, 1, true)) return ends;
    // The picture converter: the first item that is an entry or an end mark ends the reading.
    while (const auto item = reader.next()) {
        const Item classified = classify(*item);
        if (classified.kind == Kind::Skipped) continue;
        if (classified.kind == Kind::Entry) s.picConverterCommand = classified.value;
        break;
    }
    return ends;
}

QString DecodeConfigurationBytes(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // Plain ASCII is valid UTF-8, so such a file takes this path. The byte-order mark is removed
    // only here.
    if (!utf8.hasError()) {
        if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
        return text;
    }
    text.clear();
    text.reserve(bytes.size());
    for (char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        // The table is indexed by b - 0x80 for the bytes 0x80..0x9F. Every other byte becomes the
        // code point of the same value.
        text.append(b >= 0x80 && b < 0xA0 ? QChar(cp1252High[b - 0x80]) : QChar(b));
    }
    return text;
}

ConfigurationSource ApplyConfigurationFile(const ConfigurationFolders& folders,
                                           Configuration& configuration, MenuBar& menus) {
    const ConfigurationSource source = LoadConfigurationFile(folders);
    // When the file could not be read, the configuration and the menus are left untouched.
    if (source.ok)
        ShowConfiguredCaptions(
            menus, configuration,
            ReadConfiguration(DecodeConfigurationBytes(source.bytes), configuration));
    return source;
}

QString DefaultConfigHome() {
    const QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative $XDG_CONFIG_HOME is ignored in favour of ~/.config.
    if (!home.isEmpty() && QDir::isAbsolutePath(home)) return home;
    return QDir::homePath() + QStringLiteral("/.config");
}

QStringList DefaultConfigDirs() {
    QStringList dirs;
    const QStringList listed =
        qEnvironmentVariable("XDG_CONFIG_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& dir : listed)
        if (QDir::isAbsolutePath(dir)) dirs << dir;
    if (dirs.isEmpty()) dirs << QStringLiteral("/etc/xdg");
    return dirs;
}

QStringList ConfigurationPaths(const ConfigurationFolders& folders) {
    const QString name = QStringLiteral("Vistoral.ini");
    const QString inFolder = QStringLiteral("/lumbrado/") + name;
    QStringList paths;
    // cleanPath normalises the separators, so removeDuplicates can match paths that were spelled
    // differently.
    paths << QDir::cleanPath(folders.configHome + inFolder);
    for (const QString& dir : folders.configDirs)
        paths << QDir::cleanPath(dir + inFolder);
    // With an empty appDir, neither sample path is added.
    if (!folders.appDir.isEmpty()) {
        paths << QDir::cleanPath(platform::InstalledDataFolder(folders.appDir) + name);
        paths << QDir::cleanPath(folders.appDir + QLatin1Char('/') + name);
    }
    // The first occurrence is kept, so the search order stays the same.
    paths.removeDuplicates();
    return paths;
}

ConfigurationSource LoadConfigurationFile(const ConfigurationFolders& folders) {
    ConfigurationSource source;
    QString chosen;
    for (const QString& path : ConfigurationPaths(folders)) {
        source.pathsLookedAt << path;
        // Only existence is tested. A file that exists but cannot be read stops the search here.
        if (QFileInfo::exists(path)) {
            chosen = path;
            break;
        }
    }
    if (chosen.isEmpty()) return source;
    QFile file(chosen);
    if (!file.open(QIODevice::ReadOnly)) return source;
    source.bytes = file.readAll();
    // On a read error, ok stays false and path stays empty.
    if (file.error() != QFile::NoError) return source;
    source.path = chosen;
    source.ok = true;
    return source;
}

void ShowConfiguredCaptions(MenuBar& menus, const Configuration& s, const ConfigurationEnds& ends) {
    if (ends.programCaptions)
        for (int k = 1; k <= 40; ++k)
            menus.T[std::size_t(k)]->setText(s.programCaptions[std::size_t(k)]);
    if (ends.converterCaptions)
        for (int k = 1; k <= 10; ++k)
            menus.E[std::size_t(k)]->setText(s.converterCaptions[std::size_t(k)]);
}

} // namespace shell
