// Deleting the opened source file through "Editer" > "Supprimer le fichier" > "Oui" / "Non".
#include "../support/document_window.h"
#include "../support/menu_driver.h"

#include "document/operation.h"

#include "shell/controls.h"
#include "shell/status_line.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include <unistd.h>

using Window = fixture::DocumentWindow;

class TestDeleteSource : public QObject {
    Q_OBJECT
private slots:
    void confirmAndDecline();
    void onlyARealDeletionSaysDeleted_data();
    void onlyARealDeletionSaysDeleted();
    void nothingWithoutPicture();
    void nextOpenDialogOffersNoName();
};

// Opens a 20x15 BMP through the menu, then walks the confirmation prompt, the "Non" answer and the
// "Oui" answer in turn, checking the status line's text and colour after each, and that the file
// is gone only after "Oui".
void TestDeleteSource::confirmAndDecline() {
    Window w;
    const QString path = w.appDir.filePath(QStringLiteral("source.bmp"));
    QVERIFY(fixture::pattern(20, 15).save(path, "BMP"));
    driver::openThroughMenu(*w, path);
    QVERIFY(!w->Image1->isHidden());

    driver::openMenu(w->menus.Edition);
    // Popping up "Edition" and then "supres" is what puts the confirmation prompt, with the full
    // opened path, on the status line.
    w->menus.Edition->popup(QPoint(10, 10));
    w->menus.supres->popup(QPoint(10, 10));
    QCOMPARE(w->Text1->text(), QStringLiteral("Confirmez la suppression de ") + path);
    QCOMPARE(w->Text1->textColour(), shell::colours::darkRed);
    w->menus.supres->hide();
    w->menus.Edition->hide();

    driver::choose(w->menus.non);
    QCOMPARE(w->Text1->text(), path + QStringLiteral(" n'a pas été supprimé"));
    QCOMPARE(w->Text1->textColour(), shell::colours::darkCyan);
    QVERIFY(QFile::exists(path));

    driver::choose(w->menus.oui);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(w->Text1->text(), path + QStringLiteral(" supprimé"));
    QCOMPARE(w->Text1->textColour(), shell::colours::darkRed);
    // After a real deletion the open dialog no longer carries the deleted name as its initial
    // name.
    QVERIFY((*w).fileDialog.initialName.isEmpty());
    // The image stays: operations and undo still work on the working file.
    QVERIFY(!w->Image1->isHidden());
    // Rotating by 90 turns the 20x15 picture into 15x20, and undo brings back 20x15: the working
    // copy survives the deletion of its source.
    document::Run(w.doc(), {.routine = [](imaging::DibHandle current) {
                      return imaging::RotateDIB(current, 90);
                  }});
    QCOMPARE(fixture::workingPicture(*w).size(), QSize(15, 20));
    driver::choose(w->menus.defaire);
    QCOMPARE(fixture::workingPicture(*w).size(), QSize(20, 15));

    // A second "Oui" finds nothing to delete and says so.
    driver::choose(w->menus.oui);
    QCOMPARE(w->Text1->text(), path + QStringLiteral(" n'a pas été supprimé"));
    QCOMPARE(w->Text1->textColour(), shell::colours::darkCyan);
}

// Three targets that "Oui" cannot remove: a path naming no file, a folder, and a file whose folder
// denies writing.
void TestDeleteSource::onlyARealDeletionSaysDeleted_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("no such file") << "missing";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("a file in a read-only folder") << "readonly";
}

void TestDeleteSource::onlyARealDeletionSaysDeleted() {
    QFETCH(QString, kind);
    // Root may unlink inside a folder without write permission, so the "not deleted" message would
    // not follow there.
    if (kind == QLatin1String("readonly") && geteuid() == 0)
        QSKIP("root may delete in a read-only folder");
    Window w;
    const QString source = w.appDir.filePath(QStringLiteral("shown.bmp"));
    QVERIFY(fixture::pattern(10, 10).save(source, "BMP"));
    driver::openThroughMenu(*w, source);
    QString target;
    QTemporaryDir folder;
    if (kind == QLatin1String("missing")) {
        // A path that names no existing file.
        target = QStringLiteral("Presse-Papier Windows");
    } else if (kind == QLatin1String("folder")) {
        target = folder.path();
    } else {
        target = folder.filePath(QStringLiteral("kept.bmp"));
        QVERIFY(QFile::copy(source, target));
        // Owner keeps only read and execute on the folder, so the file inside cannot be unlinked.
        QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    }
    // The opened path is replaced after the real opening, so "Oui" aims at the target while a
    // picture is still shown.
    fixture::doc(*w).setOpenedPath(target);
    driver::choose(w->menus.oui);
    QCOMPARE(w->Text1->text(), target + QStringLiteral(" n'a pas été supprimé"));
    QCOMPARE(w->Text1->textColour(), shell::colours::darkCyan);
    if (kind != QLatin1String("missing")) QVERIFY(QFileInfo::exists(target));
    // Gives write permission back so that QTemporaryDir can remove the folder when it goes out of
    // scope.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// An opened path with no picture shown: the menu shows the failure text, and neither answer
// touches the file.
void TestDeleteSource::nothingWithoutPicture() {
    Window w;
    const QString path = w.appDir.filePath(QStringLiteral("never.bmp"));
    QVERIFY(fixture::pattern(4, 4).save(path, "BMP"));
    fixture::doc(*w).setOpenedPath(path);
    w->menus.Edition->popup(QPoint(10, 10)); // no picture: failureText
    w->menus.supres->popup(QPoint(10, 10));
    QCOMPARE(w->Text1->text(), shell::failureText);
    w->menus.supres->hide();
    w->menus.Edition->hide();
    driver::choose(w->menus.oui);
    driver::choose(w->menus.non);
    QCOMPARE(w->Text1->text(), shell::failureText);
    QVERIFY(QFile::exists(path));
}

void TestDeleteSource::nextOpenDialogOffersNoName() {
    Window w;
    const QString path = w.appDir.filePath(QStringLiteral("source.bmp"));
    QVERIFY(fixture::pattern(20, 15).save(path, "BMP"));
    // The real shared dialog, answered through its own name field while it runs.
    QFileDialog* dialog = &w->CommonDialog1->dialog();
    QString shown;
    // Schedules, on the dialog, a zero-delay callback that runs once the dialog's own loop is
    // running; it records the name field's text, then rejects for an empty name or types the name
    // and accepts.
    const auto answer = [&](const QString& name) {
        QTimer::singleShot(0, dialog, [&, name] {
            auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(field);
            shown = field->text();
            if (name.isEmpty()) return dialog->reject();
            field->setText(name);
            QMetaObject::invokeMethod(dialog, "accept");
        });
    };
    answer(path);
    // Choosing the path here makes it the name the next "Autres" dialog offers.
    driver::choose(w->menus.Aut);
    QVERIFY(!w->Image1->isHidden());

    answer(QString());
    driver::choose(w->menus.Aut); // the dialog offers the name chosen last
    // The name field may hold only the file's name rather than the full path, hence the endsWith
    // check.
    QVERIFY(path.endsWith(shown) && !shown.isEmpty());
    driver::openThroughMenu(*w, path);
    (*w).fileDialog.script = nullptr;

    // The file is deleted while it is still the opened one, so the next dialog must offer an empty
    // name.
    driver::choose(w->menus.oui);
    QVERIFY(!QFile::exists(path));
    answer(QString());
    driver::choose(w->menus.Aut);
    QCOMPARE(shown, QString()); // the deleted file is not offered
}

QTEST_MAIN(TestDeleteSource)
#include "tst_delete_source.moc"
