// Drag and drop on the real main window, delivered through its window as the desktop delivers
// them, so the window picks the widget under the pointer: a local file opens as one chosen in
// the dialog of "Autres" (the first local file of several), anything else is refused while it is
// dragged, so the pointer says no.
#include "../support/document_window.h"

#include "shell/controls.h"
#include "shell/file_drop.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWindow>

using Window = fixture::DocumentWindow;

namespace {

struct DragOutcome {
    bool accepted = false; // while dragged: the pointer says yes
    bool dropped = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

// Drags the data over the window to a point and drops it there when the window takes it.
DragOutcome dragAndDrop(QWidget& window, const QPoint& at, const QMimeData& data,
                        Qt::DropActions actions) {
    QWindow* handle = window.windowHandle();
    DragOutcome outcome;
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &enter);
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &move);
    outcome.accepted = enter.isAccepted() && move.isAccepted();
    if (!outcome.accepted) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(handle, &leave);
        return outcome;
    }
    QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &drop);
    outcome.dropped = drop.isAccepted();
    outcome.action = drop.dropAction();
    return outcome;
}

} // namespace

class TestFileDrop : public QObject {
    Q_OBJECT
private slots:
    void drops_data();
    void drops();
};

void TestFileDrop::drops_data() {
    // Names: "a" and "b" are BMP files in the test's folder, "folder" a folder there; other
    // entries are URLs as they stand, "text:..." a plain text.
    QTest::addColumn<QStringList>("content");
    QTest::addColumn<QString>("where");  // "view" or "status line"
    QTest::addColumn<bool>("moveOnly");  // the source offers to move only
    QTest::addColumn<QString>("opened"); // "a", "b", or "" for a refusal
    QTest::newRow("a file") << QStringList{"a"} << "view" << false << "a";
    QTest::newRow("a file on the status line") << QStringList{"a"} << "status line" << false << "a";
    QTest::newRow("several files: the first local one")
        << QStringList{"https://example.org/c.bmp", "b", "a"} << "view" << false << "b";
    QTest::newRow("text") << QStringList{"text:/tmp/a.bmp"} << "view" << false << "";
    QTest::newRow("text on the status line")
        << QStringList{"text:some words"} << "status line" << false << "";
    QTest::newRow("a remote URL") << QStringList{"https://example.org/a.bmp"} << "view" << false
                                  << "";
    QTest::newRow("several non-file URLs")
        << QStringList{"http://example.org/a.bmp", "sftp://host/b.bmp"} << "view" << false << "";
    QTest::newRow("a folder") << QStringList{"folder"} << "view" << false << "";
    QTest::newRow("a file that is not there") << QStringList{"gone"} << "view" << false << "";
    QTest::newRow("a file offered to move only") << QStringList{"a"} << "view" << true << "";
}

void TestFileDrop::drops() {
    QFETCH(QStringList, content);
    QFETCH(QString, where);
    QFETCH(bool, moveOnly);
    QFETCH(QString, opened);
    Window w;
    QVERIFY(w.started);
    QDir folder(w.appDir.path());
    const QMap<QString, QSize> sizes{{"a", QSize(21, 13)}, {"b", QSize(8, 30)}};
    for (auto it = sizes.begin(); it != sizes.end(); ++it)
        QVERIFY(fixture::pattern(it->width(), it->height())
                    .save(folder.filePath(it.key() + ".bmp"), "BMP"));
    QVERIFY(folder.mkdir("folder"));

    QMimeData data;
    QList<QUrl> urls;
    for (const QString& entry : content) {
        if (entry.startsWith("text:"))
            data.setText(entry.mid(5));
        else if (entry.contains(':'))
            urls << QUrl(entry);
        else
            urls << QUrl::fromLocalFile(
                folder.filePath(entry == "folder" ? entry : entry + ".bmp"));
    }
    if (!urls.isEmpty()) {
        data.setUrls(urls);
        data.setText(urls.constFirst().toString()); // file managers offer the text too
    }

    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.form));
    w->Text1->setText(QStringLiteral("Texte du statut"));
    w->Text1->show();
    const QPoint at = where == "status line" ? w->Text1->mapTo(w.form, w->Text1->rect().center())
                                             : w->canvas->mapTo(w.form, w->canvas->rect().center());
    QCOMPARE(w->childAt(at), where == "status line" ? static_cast<QWidget*>(w->Text1)
                                                    : static_cast<QWidget*>(w->canvas));

    const DragOutcome outcome = dragAndDrop(
        *w, at, data, moveOnly ? Qt::MoveAction : Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
    QCOMPARE(outcome.accepted, !opened.isEmpty());
    if (opened.isEmpty()) {
        QTest::qWait(50);
        QVERIFY(w->Image1->isHidden());
        QCOMPARE(fixture::doc(*w).openedPath(), QString());
        QCOMPARE(w->Text1->text(), QStringLiteral("Texte du statut")); // nothing pasted in it
        return;
    }
    // Taken as a copy, never a move that would delete the source file.
    QVERIFY(outcome.dropped);
    QCOMPARE(outcome.action, Qt::CopyAction);
    const QString path = folder.filePath(opened + ".bmp");
    QTRY_COMPARE(fixture::doc(*w).openedPath(), path);
    QVERIFY(!w->Image1->isHidden());
    QCOMPARE(fixture::workingPicture(*w),
             fixture::same(fixture::pattern(sizes[opened].width(), sizes[opened].height())));
    QVERIFY(w->Text1->text().startsWith(path + QStringLiteral("       ")));
    QVERIFY(QFile::exists(path));
}

QTEST_MAIN(TestFileDrop)
#include "tst_file_drop.moc"
