// The keyboard of the real main window: each standard key chooses its item as the mouse does (the
// openings of the menus on the way first, then the item), Alt and a letter open each menu, and
// the captions read by the accessibility layer and by Caption() stay the menus' own.
#include "../support/menu_driver.h"
#include "../support/window_fixture.h"

#include "shell/controls.h"
#include "shell/menu_keys.h"
#include "shell/open_dialog.h"

#include <QAccessible>
#include <QClipboard>
#include <QMenuBar>
#include <QSignalSpy>

using fixture::Window;

namespace {

// Shows the window and makes it the active one, where a key reaches the menu bar's shortcuts.
bool activate(shell::MainWindow& form) {
    form.show();
    QApplication::setActiveWindow(&form);
    return QTest::qWaitForWindowActive(&form);
}

} // namespace

class TestMenuKeys : public QObject {
    Q_OBJECT
private slots:
    void keys_data();
    void keys();
    void openKeyOpensAPicture();
    void undoKeyUndoes();
    void menuLetters_data();
    void menuLetters();
    void captionsStay();
};

void TestMenuKeys::keys_data() {
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("openings"); // menus whose opening runs first, from the bar
    QTest::newRow("Ctrl+O") << QKeySequence("Ctrl+O") << "Aut"
                            << "Autres" << QStringList{"Fichier", "Ouvrir"};
    QTest::newRow("Ctrl+S") << QKeySequence("Ctrl+S") << "Bitmap"
                            << "Bmp" << QStringList{"Fichier", "Sauvegarde"};
    QTest::newRow("Ctrl+P") << QKeySequence("Ctrl+P") << "Impression"
                            << "Imprimer" << QStringList{"Fichier"};
    QTest::newRow("Ctrl+Q") << QKeySequence("Ctrl+Q") << "Sortie"
                            << "Quitter" << QStringList{"Fichier"};
    QTest::newRow("Ctrl+Z") << QKeySequence("Ctrl+Z") << "defaire"
                            << "Annuler la dernière opération" << QStringList{"Edition"};
    QTest::newRow("Ctrl+V") << QKeySequence("Ctrl+V") << "insppwin"
                            << "Insérer son contenu" << QStringList{"Edition", "ppwin"};
    QTest::newRow("Ctrl+Shift+V") << QKeySequence("Ctrl+Shift+V") << "prepawin"
                                  << "Afficher son contenu" << QStringList{"Edition", "ppwin"};
}

void TestMenuKeys::keys() {
    QFETCH(QKeySequence, key);
    QFETCH(QString, item);
    QFETCH(QString, caption);
    QFETCH(QStringList, openings);
    Window w;
    QVERIFY(w.started.ok);
    // The dialogs the items show answer with a cancel.
    (*w).fileDialog.script = [](const QString&, const QString&) { return QString(); };
    (*w).fileDialog.saveScript = [](const QString&, const QString&) { return QString(); };
    QAction* action = nullptr;
    for (QAction* a : w->findChildren<QAction*>(item))
        if (a->menu() == nullptr) action = a;
    QVERIFY(action != nullptr);
    QCOMPARE(action->text(), caption); // the key sits beside the caption, not in it
    QCOMPARE(action->shortcut(), key); // and the menu shows it

    // What runs, in order: every opening on the way, then the item.
    QStringList ran;
    for (QMenu* menu : w->findChildren<QMenu*>())
        QObject::connect(menu, &QMenu::aboutToShow, menu,
                         [&ran, menu] { ran << menu->objectName(); });
    QObject::connect(action, &QAction::triggered, action, [&ran, item] { ran << item; });
    QVERIFY(activate(*w));
    // The keyboard focus in the status line, where a click (the refresh) puts it, and a text on
    // the clipboard that a line taking typing would paste.
    QGuiApplication::clipboard()->setText(QStringLiteral("du texte"));
    w->Text1->show();
    QTest::mouseClick(w->Text1, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), w->Text1);
    QTest::keySequence(w->windowHandle(), key);
    QCOMPARE(ran, openings + QStringList{item});
}

void TestMenuKeys::openKeyOpensAPicture() {
    Window w;
    const QString path = w.appDir.filePath(QStringLiteral("photo.bmp"));
    QVERIFY(fixture::pattern(17, 11).save(path, "BMP"));
    (*w).fileDialog.script = [path](const QString&, const QString&) { return path; };
    fixture::operations(*w).panels.Frame1->show(); // a panel open: opening "Ouvrir" hides it
    QVERIFY(activate(*w));
    QTest::keyClick(w->windowHandle(), Qt::Key_O, Qt::ControlModifier);
    QVERIFY(fixture::operations(*w).panels.Frame1->isHidden());
    QCOMPARE(fixture::doc(*w).openedPath(), path);
    QCOMPARE(fixture::workingPicture(*w).size(), QSize(17, 11));
    QVERIFY(w->Text1->text().startsWith(path));
}

void TestMenuKeys::undoKeyUndoes() {
    Window w;
    QVERIFY(w.openPicture(fixture::pattern(17, 11)));
    // A rotation through its menus, then Ctrl+Z: the picture before it comes back.
    driver::choose(w->menus.Cadix);
    QCOMPARE(fixture::workingPicture(*w).size(), QSize(11, 17));
    // The offscreen platform leaves the focus with the last menu closed, where a desktop gives it
    // back to the window.
    QVERIFY(activate(*w));
    // A click on the status line (which refreshes the view) leaves the keys to the menu bar.
    QVERIFY(w->Text1->isVisible());
    QTest::mouseClick(w->Text1, Qt::LeftButton);
    QTest::keyClick(w->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(fixture::workingPicture(*w), fixture::same(fixture::pattern(17, 11)));
}

void TestMenuKeys::menuLetters_data() {
    QTest::addColumn<char>("letter");
    QTest::addColumn<QString>("menu");
    QTest::newRow("Alt+F") << 'F' << "Fichier";
    QTest::newRow("Alt+E") << 'E' << "Edition";
    QTest::newRow("Alt+A") << 'A' << "afficher";
    QTest::newRow("Alt+I") << 'I' << "image";
    QTest::newRow("Alt+C") << 'C' << "travail";
    QTest::newRow("Alt+P") << 'P' << "palet";
    QTest::newRow("Alt+L") << 'L' << "Divers";
    QTest::newRow("Alt+O") << 'O' << "options";
    QTest::newRow("Alt+D") << 'D' << "help";
}

void TestMenuKeys::menuLetters() {
    QFETCH(char, letter);
    QFETCH(QString, menu);
    Window w;
    QMenu* opened = w->findChild<QMenu*>(menu);
    QVERIFY(opened != nullptr);
    QSignalSpy openings(opened, &QMenu::aboutToShow);
    QVERIFY(activate(*w));
    QTest::keyClick(w->windowHandle(), Qt::Key(Qt::Key_A + (letter - 'A')), Qt::AltModifier);
    QTRY_VERIFY(opened->isVisible());
    QCOMPARE(openings.count(), 1);
    opened->hide();
}

void TestMenuKeys::captionsStay() {
    Window w;
    const QStringList captions{"Fichiers", "Editer",           "Afficher", "Image", "Couleurs",
                               "Palettes", "Divers Logiciels", "Options",  "Aide"};
    QStringList shown;
    QStringList read;
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(w->menuBar());
    QVERIFY(bar != nullptr);
    QCOMPARE(bar->childCount(), captions.size());
    for (int i = 0; i < bar->childCount(); ++i)
        read << bar->child(i)->text(QAccessible::Name);
    for (QAction* action : w->menuBar()->actions())
        shown << shell::Caption(action);
    QCOMPARE(read, captions);
    QCOMPARE(shown, captions);
    // A menu's letter mark leaves an item's '&&' alone.
    QAction ampersand(QStringLiteral("Noir && blanc"));
    QCOMPARE(shell::Caption(&ampersand), QStringLiteral("Noir & blanc"));
}

QTEST_MAIN(TestMenuKeys)
#include "tst_menu_keys.moc"
