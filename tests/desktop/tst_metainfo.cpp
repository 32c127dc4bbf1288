// The AppStream metainfo agrees with the rest of the tree: it launches its own desktop entry,
// its newest release is the version the build carries, the programs it provides are built, the
// media types it provides are those its entry opens, and its screenshots are the pictures of
// docs/ at their real sizes.
#include "desktop_files.h"

#include <QFileInfo>
#include <QImageReader>
#include <QTest>
#include <QUrl>
#include <QXmlStreamReader>

using namespace desktopfiles;

namespace {

// The fields readMetainfo fills; `read` stays false when the file cannot be opened or its XML is
// broken, so a test can tell an empty field from an unread file.
struct Metainfo {
    QString id;
    QString launchable;
    QStringList releases; // newest first, as AppStream lists them
    QStringList binaries;
    QStringList mediaTypes;
    struct Screenshot {
        QString url;
        QSize size;
    };
    // Each screenshot's URL is the image element's text; its size comes from the width and height
    // attributes, and is 0 where one is missing.
    QList<Screenshot> screenshots;
    bool read = false;
};

// Every start element at any depth is matched by its local name alone, so for id and launchable
// the last one read is kept.
Metainfo readMetainfo(const QString& id) {
    Metainfo m;
    QFile file(path(id + QStringLiteral(".metainfo.xml")));
    if (!file.open(QIODevice::ReadOnly)) return m;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const auto name = xml.name();
        // Copied first: readElementText moves the reader to the element's end, where the
        // attributes are no longer the start element's.
        const QXmlStreamAttributes attributes = xml.attributes();
        if (name == QLatin1String("id")) {
            m.id = xml.readElementText();
        } else if (name == QLatin1String("launchable")) {
            m.launchable = xml.readElementText();
        } else if (name == QLatin1String("release")) {
            // A release's version is an attribute, and its text is not read, so the elements
            // inside it are still visited.
            m.releases << attributes.value(QLatin1String("version")).toString();
        } else if (name == QLatin1String("binary")) {
            m.binaries << xml.readElementText();
        } else if (name == QLatin1String("mediatype")) {
            m.mediaTypes << xml.readElementText();
        } else if (name == QLatin1String("image")) {
            const QSize size(attributes.value(QLatin1String("width")).toInt(),
                             attributes.value(QLatin1String("height")).toInt());
            m.screenshots.append({xml.readElementText(), size});
        }
    }
    // Parsing runs to the end of the stream, so a fault anywhere in the file marks it unread.
    m.read = !xml.hasError();
    return m;
}

} // namespace

class TestMetainfo : public QObject {
    Q_OBJECT
private slots:
    void agreesWithTheTree_data();
    void agreesWithTheTree();
};

void TestMetainfo::agreesWithTheTree_data() {
    QTest::addColumn<QString>("id");
    for (const QString& id : desktopIds())
        QTest::newRow(qPrintable(id)) << id;
}

void TestMetainfo::agreesWithTheTree() {
    QFETCH(QString, id);
    const Metainfo m = readMetainfo(id);
    QVERIFY2(m.read, "the metainfo is missing or not well-formed XML");
    QCOMPARE(m.id, id);
    QCOMPARE(m.launchable, id + QStringLiteral(".desktop"));
    QVERIFY(QFileInfo::exists(path(m.launchable)));

    QVERIFY(!m.releases.isEmpty());
    QCOMPARE(m.releases.first(), QStringLiteral(LUMBRADO_VERSION));

    QVERIFY(!m.binaries.isEmpty());
    for (const QString& binary : m.binaries)
        QVERIFY2(QFileInfo(QStringLiteral(LUMBRADO_BIN_DIR "/") + binary).isExecutable(),
                 qPrintable(binary + " is not built"));

    // Both lists are sorted before the comparison, so only their contents count, duplicates
    // included.
    QStringList opened = desktopEntry(id)
                             .value(QStringLiteral("MimeType"))
                             .split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QStringList provided = m.mediaTypes;
    opened.sort();
    provided.sort();
    QCOMPARE(provided, opened);

    QVERIFY(!m.screenshots.isEmpty());
    for (const auto& screenshot : m.screenshots) {
        // Only the URL's last path segment is kept: a URL ending in /main.png is looked for as
        // docs/main.png.
        const QString picture =
            QStringLiteral(LUMBRADO_SOURCE_DIR "/docs/") + QUrl(screenshot.url).fileName();
        QVERIFY2(QFileInfo::exists(picture), qPrintable(picture + " is not in docs/"));
        // An unreadable picture gives an invalid size, which no declared size matches.
        QCOMPARE(screenshot.size, QImageReader(picture).size());
    }
}

QTEST_GUILESS_MAIN(TestMetainfo)
#include "tst_metainfo.moc"
