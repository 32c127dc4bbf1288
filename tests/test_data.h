#pragma once

// Where the suites find pictures they do not make themselves: the few files kept in tests/data,
// always there, and the optional folder of third-party files beside the project
// (LUMBRADO_TESTDATA), which a clone of the repository alone does not have.

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QtTest>

namespace testdata {

// A file of tests/data.
inline QString own(const QString& name) {
    return QStringLiteral(LUMBRADO_SOURCE_DIR "/tests/data/") + name;
}

// True when the third-party folder is there.
inline bool haveThirdParty() {
    return QFileInfo(QStringLiteral(LUMBRADO_TESTDATA)).isDir();
}

// A path inside the third-party folder; empty when the folder is absent.
inline QString thirdParty(const QString& relative) {
    if (!haveThirdParty()) return {};
    return QDir(QStringLiteral(LUMBRADO_TESTDATA)).filePath(relative);
}

// The reason given by a test skipped for want of the third-party folder.
inline QByteArray thirdPartyMissing() {
    return "third-party test files absent: no folder " LUMBRADO_TESTDATA
           " (set LUMBRADO_TESTDATA to where they are)";
}

} // namespace testdata

// Skips the test, or from a _data function the whole data-driven test, without the third-party
// folder: an empty data table would make QFETCH fail.
#define SKIP_WITHOUT_THIRD_PARTY_FILES()                                                           \
    do {                                                                                           \
        if (!testdata::haveThirdParty()) QSKIP(testdata::thirdPartyMissing().constData());         \
    } while (false)
