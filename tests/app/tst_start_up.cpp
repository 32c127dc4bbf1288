// The main window as start-up leaves it, its controls and menus, HidePanels and the frame
// clicks, and shut-down.
#include "../support/window_fixture.h"

#include "app/shut_down.h"
#include "shell/controls.h"
#include "shell/display.h"
#include "shell/menu_keys.h"
#include "shell/picture_buffer.h"
#include "shell/status_line.h"

#include "platform/install_layout.h"
#include "platform/twips_placement.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTimer>
#include <QtTest>

// Every test but missingConfiguration starts its own fixture::Window, so each runs start-up anew;
// missingConfiguration calls app::StartUp itself to see it stop before the layout.
class TestStartUp : public QObject {
    Q_OBJECT
private slots:
    void positions_data();
    void positions();
    void startState();
    void controlsUnderTheirNames();
    void menuTree_data();
    void menuTree();
    void configuredCaptions();
    void configurationEndingEarly();
    void missingConfiguration();
    void hidePanelsAndFrameClicks();
    void clicksThatAreNoFrameClicks_data();
    void clicksThatAreNoFrameClicks();
    void statusLineClick();
    void longStatusShowsItsBeginning();
    void slidersSetFromCodeApplyNothing();
    void shutDownDeletions();
    void quitClosesAndShutsDown();
    void twoWindowsKeepTheirOwnFiles();
};

void TestStartUp::positions_data() {
    QTest::addColumn<int>("widthPixels");
    QTest::addColumn<int>("heightPixels");
    QTest::addColumn<float>("tpp");
    // The desktop's work area in pixels; empty: the whole screen.
    QTest::addColumn<QRect>("workArea");
    // tpp is twips per pixel, 1440 divided by the dots per inch: 1440 / 96 = 15 and 1440 / 120 =
    // 12.
    QTest::newRow("1024 x 768 at 96 dpi") << 1024 << 768 << 15.f << QRect();
    QTest::newRow("1920 x 1080 at 120 dpi") << 1920 << 1080 << 12.f << QRect();
    // 1440 / 108 is 13.33..., not a whole number, so this row checks that a fractional twips per
    // pixel reaches the layout exactly as given and that every place is converted with it.
    QTest::newRow("1366 x 768 at 108 dpi") << 1366 << 768 << 1440.f / 108 << QRect();
    // The work area starts 27 pixels down, so the window must sit at y 27 and be 1053 pixels high
    // instead of covering the whole screen.
    QTest::newRow("top bar of 27 pixels") << 1920 << 1080 << 15.f << QRect(0, 27, 1920, 1053);
    // A 64-pixel dock on the left and a 40-pixel panel below leave 1920 - 64 = 1856 by 1080 - 40 =
    // 1040 pixels, starting at x 64.
    QTest::newRow("bottom panel of 40 pixels and a left dock of 64, at 120 dpi")
        << 1920 << 1080 << 12.f << QRect(64, 0, 1856, 1040);
}

void TestStartUp::positions() {
    QFETCH(int, widthPixels);
    QFETCH(int, heightPixels);
    QFETCH(float, tpp);
    QFETCH(QRect, workArea);
    fixture::Window w(fixture::screen(widthPixels, heightPixels, tpp, workArea));
    QVERIFY(w.started.ok);
    shell::MainWindow& f = *w;
    // The window covers the work area, which is the whole screen when the desktop keeps no part
    // of it; every place below is computed in twips from its size.
    const QRect covered = workArea.isEmpty() ? QRect(0, 0, widthPixels, heightPixels) : workArea;
    // Example: 1024 pixels at 15 twips per pixel give 15360 twips, from which Text1's width 15360
    // - 1000 = 14360 follows below.
    const float width = float(covered.width()) * tpp;
    QCOMPARE(f.layout.twipsPerPixelX, tpp);
    QCOMPARE(f.layout.twipsPerPixelY, tpp);
    QCOMPARE(f.layout.widthTwips, width);
    QCOMPARE(f.layout.heightTwips, float(covered.height()) * tpp);
    QCOMPARE(f.size(), covered.size());
    QCOMPARE(f.pos(), covered.topLeft());

    // Text1 keeps a 500-twip margin on each side, hence width - 1000, and sits 60 twips from the
    // top with a height of 288.
    QCOMPARE(platform::twipsPlace(*f.Text1), QRectF(500, 60, width - 1000, 288));
    // Edges are converted, not sizes: 500 + 14360 twips end at pixel 991 at 15 twips per pixel.
    const platform::Twips twips{tpp, tpp};
    // The expected pixels come from toPixels of the same twips, so a placement that rounds
    // differently from that conversion fails here.
    QCOMPARE(f.Text1->geometry(), twips.toPixels(500, 60, width - 1000, 288));
    // The three operation frames share one place, 5055 by 975 twips, centred by (width - 5055) / 2
    // and 400 twips down; at 15360 twips wide the left is 5152.5.
    for (QWidget* frame : {static_cast<QWidget*>(fixture::operations(f).panels.Frame1),
                           static_cast<QWidget*>(fixture::operations(f).panels.Frame2),
                           static_cast<QWidget*>(fixture::operations(f).panels.Frame3)})
        QCOMPARE(platform::twipsPlace(*frame), QRectF((width - 5055) / 2, 400, 5055, 975));
    // The colour and merge panels are not centred: both keep a fixed left of 20 twips and a top of
    // 600.
    QCOMPARE(platform::twipsPlace(*fixture::compose(f).colourPanel.Frame4),
             QRectF(20, 600, 4695, 5175));
    QCOMPARE(platform::twipsPlace(*fixture::compose(f).mergePanel.Frame6),
             QRectF(20, 600, 5775, 3735));
    // Controls inside the frames follow the screen's twips per pixel too.
    QCOMPARE(fixture::operations(f).panels.Slider1->geometry(),
             twips.toPixels(120, 360, 4815, 495));
}

void TestStartUp::startState() {
    fixture::Window w;
    shell::MainWindow& f = *w;
    // The comparison is exact, so the title's leading space is part of what is checked.
    QCOMPARE(f.windowTitle(), QStringLiteral(" Manipulation d'images avec divers logiciels"));
    QVERIFY(f.Text1->isHidden());
    QVERIFY(f.Image1->isHidden());
    for (QWidget* frame : fixture::panelFrames(f))
        QVERIFY(frame->isHidden());
    QVERIFY(!fixture::operations(f).panels.Slider1->isHidden());
    // Picture1 is found only as a QObject in controlsUnderTheirNames, so its state is read through
    // its own visible and autoSize fields rather than isHidden.
    QVERIFY(!f.Picture1->visible);
    QVERIFY(f.Picture1->autoSize);
    // A missing timer fails with its own name through QVERIFY2 before the pointer is used.
    for (const char* name : {"Timer1", "Timer2", "Timer3"}) {
        auto* timer = f.findChild<QTimer*>(QString::fromLatin1(name));
        QVERIFY2(timer, name);
        QVERIFY(!timer->isActive());
        QCOMPARE(timer->interval(), 500);
    }
    QCOMPARE(fixture::operations(f).panels.Slider1->value(), 100);
    // Slider2 starts at 255 within its 2 to 256 range, which controlsUnderTheirNames checks.
    QCOMPARE(fixture::operations(f).panels.Slider2->value(), 255);
    QCOMPARE(fixture::operations(f).panels.Slider3->value(), 100);
    QCOMPARE(fixture::operations(f).panels.Slider7->value(), 100);
    QVERIFY(f.menus.Gardervco->isChecked());
    QVERIFY(!f.menus.huitbit->isChecked());
    // The exact spelling is checked because failureShown compares the whole status text with
    // failureText.
    QCOMPARE(shell::failureText, QStringLiteral("Exécution imposible"));
    // The expected folder ends with a slash, so appDir must keep its trailing separator.
    QCOMPARE(fixture::configuration(f).appDir, w.appDir.path() + "/");
    QCOMPARE(fixture::doc(f).workingPath(), platform::tempFile("tmp.bmp"));
    QVERIFY(QFileInfo(platform::tempFolder()).isDir());
    // current() is 0 while no picture is open; shutDownDeletions expects the same value once the
    // picture is freed.
    QCOMPARE(fixture::doc(f).current(), 0);
    QCOMPARE(f.display.scale(), 0.f);
}

void TestStartUp::controlsUnderTheirNames() {
    fixture::Window w;
    shell::MainWindow& f = *w;
    // Each name is looked up with findChild as a QWidget, so each must be a widget carrying that
    // objectName.
    const char* widgets[] = {
        "Text1",   "Image1",   "Frame1",   "Slider1",  "Frame2",   "Slider2",  "Frame3",  "Slider7",
        "Slider3", "Frame4",   "Label1",   "Label2",   "Label3",   "Slider4",  "Slider5", "Slider6",
        "Frame5",  "Option1",  "Option6",  "Picture3", "Command1", "Command2", "Frame6",  "Frame7",
        "Option7", "Option12", "Command3", "Command4", "Command5", "Label4",   "Picture4"};
    for (const char* name : widgets)
        QVERIFY2(f.findChild<QWidget*>(QString::fromLatin1(name)), name);
    // These six are looked up as plain QObjects: the check does not require them to be widgets.
    for (const char* name :
         {"Picture1", "CommonDialog1", "CommonDialog2", "Timer1", "Timer2", "Timer3"})
        QVERIFY2(f.findChild<QObject*>(QString::fromLatin1(name)), name);
    // Controls without a caption carry their name for the accessibility layer.
    for (const char* name : {"Text1", "Image1", "Slider2", "Slider6", "Picture3", "Picture4"})
        QCOMPARE(f.findChild<QWidget*>(QString::fromLatin1(name))->accessibleName(),
                 QString::fromLatin1(name));
    // Frame titles, option captions and button texts are compared character for character, accents
    // included.
    QCOMPARE(fixture::operations(f).panels.Frame1->title(),
             QStringLiteral("Ajustement de la Luminosité"));
    QCOMPARE(fixture::operations(f).panels.Frame2->title(), QStringLiteral("De 2 à 256 couleurs"));
    QCOMPARE(fixture::operations(f).panels.Frame3->title(), QStringLiteral("Zoom (10% à 200%)"));
    QCOMPARE(fixture::compose(f).mergePanel.Frame6->title(),
             QStringLiteral("Fusion de deux images"));
    QCOMPARE(fixture::option(f, 3)->text(), QStringLiteral("Négatif (Positif ou Positif)"));
    QCOMPARE(fixture::option(f, 11)->text(), QStringLiteral("Positif et/ou Positif"));
    QCOMPARE(fixture::compose(f).mergePanel.Command3->text(),
             QStringLiteral("Charger la seconde image"));
    // Slider2's range of 2 to 256 matches its frame's title, "De 2 à 256 couleurs".
    QCOMPARE(fixture::operations(f).panels.Slider2->minimum(), 2);
    QCOMPARE(fixture::operations(f).panels.Slider2->maximum(), 256);
    // Slider4 stands vertical with a maximum of 255; its minimum is not checked here.
    QCOMPARE(fixture::compose(f).colourPanel.Slider4->orientation(), Qt::Vertical);
    QCOMPARE(fixture::compose(f).colourPanel.Slider4->maximum(), 255);
    QCOMPARE(fixture::operations(f).panels.Slider7->minimum(), 10);
}

void TestStartUp::menuTree_data() {
    QTest::addColumn<QString>("path"); // captions from the bar down, joined by " > "
    QTest::addColumn<QString>("name");
    // The expected names are the actions' objectName values, which need not resemble their
    // captions.
    QTest::newRow("Autres") << "Fichiers > Ouvrir > Autres"
                            << "Aut";
    QTest::newRow("qtim") << "Fichiers > Ouvrir > Image Quick Time (pic)"
                          << "qtim";
    QTest::newRow("Hufman") << "Fichiers > Sauvegarder > Tif > Hufmann (monochrome)"
                            << "Hufman";
    QTest::newRow("Sortie") << "Fichiers > Quitter"
                            << "Sortie";
    QTest::newRow("defaire") << "Editer > Annuler la dernière opération"
                             << "defaire";
    // This caption and the next end with a space; captions are compared whole, so the trailing
    // space must match.
    QTest::newRow("ImagCpb")
        << "Editer > Travailler avec le presse-papier spécial > Couper l'image "
        << "ImagCpb";
    QTest::newRow("Fusclip")
        << "Editer > Travailler avec le presse-papier spécial > Insérer son contenu "
        << "Fusclip";
    QTest::newRow("non")
        << "Editer > Supprimer le fichier > Confirmer la suppression du fichier > Non"
        << "non";
    QTest::newRow("Zoom") << "Afficher > Zoom"
                          << "Zoom";
    QTest::newRow("Bordage") << "Image > Déformer une image > Image redimensionnée"
                             << "Bordage";
    QTest::newRow("C420") << "Image > Tourner > A Droite > 180°"
                          << "C420";
    QTest::newRow("G270") << "Image > Tourner > A Gauche > 270°"
                          << "G270";
    QTest::newRow("Horizon") << "Image > Miroir > Horizontal"
                             << "Horizon";
    QTest::newRow("Vraicoul") << "Couleurs > Seize Millions de Couleurs"
                              << "Vraicoul";
    QTest::newRow("Deucen") << "Couleurs > Réduire le Nombre de Couleurs > 256"
                            << "Deucen";
    QTest::newRow("nuanc") << "Palettes > Créer Quelbrin"
                           << "nuanc";
    QTest::newRow("Gardervco") << "Options > Conserver le Nombre de Couleurs d'Origine"
                               << "Gardervco";
    QTest::newRow("about") << "Aide > Au Sujet de..."
                           << "about";
}

void TestStartUp::menuTree() {
    QFETCH(QString, path);
    QFETCH(QString, name);
    fixture::Window w;
    QList<QAction*> actions = w->menuBar()->actions();
    QAction* found = nullptr;
    // The path is walked one level at a time: each caption is looked for among the current list,
    // and when the match opens a submenu its actions become the next level's list.
    for (const QString& caption : path.split(QStringLiteral(" > "))) {
        found = nullptr;
        for (QAction* action : actions)
            if (shell::Caption(action) == caption) found = action;
        // A caption not found fails with its own text, which tells the level where the walk
        // stopped.
        QVERIFY2(found, qPrintable(caption));
        // A leaf leaves the list as it was, so only the path's last caption may be a leaf for the
        // name comparison that follows.
        if (found->menu()) actions = found->menu()->actions();
    }
    QCOMPARE(found->objectName(), name);
    // The bar's captions are collected in order, so the comparison also fixes the order of the
    // menus.
    const QStringList bar = [&] {
        QStringList captions;
        for (QAction* a : w->menuBar()->actions())
            captions << shell::Caption(a);
        return captions;
    }();
    QCOMPARE(bar, QStringList({"Fichiers", "Editer", "Afficher", "Image", "Couleurs", "Palettes",
                               "Divers Logiciels", "Options", "Aide"}));
}

void TestStartUp::configuredCaptions() {
    fixture::Window w; // Dessin, £Notes and a Jpeg converter
    shell::MainWindow& f = *w;
    // Divers holds 40 items whatever the configuration fills: T[40] exists with an empty text and
    // the name T40.
    QCOMPARE(f.menus.Divers->actions().size(), 40);
    QCOMPARE(f.menus.T[1]->text(), QStringLiteral("Dessin"));
    QCOMPARE(f.menus.T[2]->text(), QStringLiteral("£Notes"));
    QCOMPARE(f.menus.T[40]->text(), QString());
    QCOMPARE(f.menus.T[40]->objectName(), QStringLiteral("T40"));
    QCOMPARE(f.menus.E[1]->text(), QStringLiteral("Jpeg (convertisseur)"));
    QCOMPARE(f.menus.E[10]->objectName(), QStringLiteral("E10"));
    QVERIFY(f.menus.E[10]->isEnabled());
    // programCommands[1] holds the command exactly as the configuration gives it.
    QCOMPARE(fixture::configuration(f).programCommands[1],
             QStringLiteral("c:\\outils\\dessin.exe"));
    QCOMPARE(fixture::configuration(f).extensionLists[1], QStringLiteral("-bmp-jpg-ico-"));
    // openFilter keeps its pipe-separated form, the trailing empty fields included.
    QCOMPARE(fixture::configuration(f).openFilter,
             QStringLiteral("Images|*.bmp;*.jpg;*.gif|Icônes|*.ico||||||||"));
    QCOMPARE(fixture::configuration(f).picConverterCommand,
             QStringLiteral("c:\\outils\\pic2clip.exe"));
}

void TestStartUp::configurationEndingEarly() {
    // The configuration text stops after two lines: start-up still succeeds and keeps the caption
    // it read, but the menu items T[1] and E[1] are left empty.
    fixture::Window w(fixture::screen(1024, 768), "1=Dessin\n2=Notes\n");
    QVERIFY(w.started.ok);
    QCOMPARE(w->menus.T[1]->text(), QString());
    QCOMPARE(w.bench->configuration.programCaptions[1], QStringLiteral("Dessin"));
    QCOMPARE(w->menus.E[1]->text(), QString());
}

void TestStartUp::missingConfiguration() {
    app::Workbench bench;
    shell::MainWindow& form = bench.window;
    QTemporaryDir root;
    app::StartUpEnvironment environment;
    // The folder ends with a slash, as appDir does elsewhere, and the expected paths below are
    // built from it.
    environment.appDir = root.filePath("prefix/bin") + "/";
    environment.configHome = root.filePath("home");
    // Two system folders, so the order in which configDirs are searched is checked too.
    environment.configDirs = {root.filePath("system1"), root.filePath("system2")};
    environment.screen = fixture::screen(1024, 768);
    const app::StartUpResult result = app::StartUp(bench, environment);
    QVERIFY(!result.ok);
    // Every place looked at is named, one a line, after the message's own text.
    const QStringList places = {
        root.filePath("home/lumbrado/Vistoral.ini"),
        root.filePath("system1/lumbrado/Vistoral.ini"),
        root.filePath("system2/lumbrado/Vistoral.ini"),
        platform::InstalledDataFolder(environment.appDir) + "Vistoral.ini",
        root.filePath("prefix/bin/Vistoral.ini"),
    };
    // The expected order is the search order: the user's folder, each system folder in turn, the
    // installed data folder, then the executable's own folder.
    QCOMPARE(result.pathsLookedAt, places);
    const QString message = app::ConfigurationMissingMessage(result.pathsLookedAt);
    QCOMPARE(message, QStringLiteral("Le fichier de configuration Vistoral.ini est introuvable ou "
                                     "illisible.\n\nEmplacements examinés :\n") +
                          places.join(QLatin1Char('\n')));
    // Start-up stopped at the configuration: the window was neither laid out nor given its
    // working file.
    QCOMPARE(form.layout.widthTwips, 0.f);
    QVERIFY(bench.document().workingPath().isEmpty());
}

void TestStartUp::hidePanelsAndFrameClicks() {
    fixture::Window w;
    shell::MainWindow& f = *w;
    f.show();
    QVERIFY(w.openPicture(fixture::pattern(20, 10)));
    for (QWidget* frame : fixture::panelFrames(f))
        frame->show();
    // The sliders are moved away from their start values so the reset shows: HidePanels must bring
    // Slider1 back to 100 and Slider2 to 255, but leave Slider4 at 9.
    fixture::operations(f).panels.Slider1->setValue(3);
    fixture::operations(f).panels.Slider2->setValue(7);
    fixture::compose(f).colourPanel.Slider4->setValue(9);
    QVERIFY(w.compose().exchange.begin()); // the display refresher and the clipboard watch
    fixture::documentPart(f).converterWatch.start();
    f.hidePanels();
    QVERIFY(fixture::operations(f).panels.Frame1->isHidden() &&
            fixture::operations(f).panels.Frame2->isHidden() &&
            fixture::operations(f).panels.Frame3->isHidden() &&
            fixture::compose(f).colourPanel.Frame4->isHidden() &&
            fixture::compose(f).mergePanel.Frame6->isHidden());
    QCOMPARE(fixture::operations(f).panels.Slider1->value(), 100);
    QCOMPARE(fixture::operations(f).panels.Slider2->value(), 255);
    QCOMPARE(fixture::compose(f).colourPanel.Slider4->value(), 9);
    // Besides hiding the frames, HidePanels stops the periodic refresher, the clipboard watch and
    // the converter watch.
    QVERIFY(!fixture::doc(f).refresher().isActive() && !fixture::compose(f).exchange.isWatching() &&
            !fixture::documentPart(f).converterWatch.isActive());

    // A double click hides Frame2 and Frame3; a click hides Frame4; Frame1 runs HidePanels.
    const QPoint surface(5, 5); // the frame's own surface, outside its controls
    fixture::operations(f).panels.Frame2->show();
    fixture::operations(f).panels.Frame3->show();
    QTest::mouseDClick(fixture::operations(f).panels.Frame2, Qt::LeftButton, {}, surface);
    QVERIFY(fixture::operations(f).panels.Frame2->isHidden());
    // One click on Frame3 is not enough: only the double click hides it.
    QTest::mouseClick(fixture::operations(f).panels.Frame3, Qt::LeftButton, {}, surface);
    QVERIFY(!fixture::operations(f).panels.Frame3->isHidden());
    QTest::mouseDClick(fixture::operations(f).panels.Frame3, Qt::LeftButton, {}, surface);
    QVERIFY(fixture::operations(f).panels.Frame3->isHidden());
    fixture::compose(f).colourPanel.Frame4->show();
    QTest::mouseClick(fixture::compose(f).colourPanel.Frame4, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(fixture::compose(f).colourPanel.Frame4->isHidden());
    fixture::operations(f).panels.Frame1->show();
    // A new watch is begun so the Frame1 click can be seen to stop it, showing that the click ran
    // the whole of HidePanels, not only a hide.
    QVERIFY(w.compose().exchange.begin());
    QTest::mouseClick(fixture::operations(f).panels.Frame1, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(fixture::operations(f).panels.Frame1->isHidden());
    QVERIFY(!fixture::compose(f).exchange.isWatching());
}

void TestStartUp::clicksThatAreNoFrameClicks_data() {
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("target"); // where the mouse goes: the frame, or a control in it
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("doubleClick");
    // Each row is a click that must neither hide the panel nor run HidePanels: a button other than
    // the left one on the frame, or any click landing on a control inside it.
    QTest::newRow("right click on Slider1") << "Frame1"
                                            << "Slider1" << int(Qt::RightButton) << false;
    QTest::newRow("left click on Slider1") << "Frame1"
                                           << "Slider1" << int(Qt::LeftButton) << false;
    QTest::newRow("right click on Frame1") << "Frame1"
                                           << "Frame1" << int(Qt::RightButton) << false;
    QTest::newRow("middle click on Frame4") << "Frame4"
                                            << "Frame4" << int(Qt::MiddleButton) << false;
    QTest::newRow("click on label R in Frame4") << "Frame4"
                                                << "Label1" << int(Qt::LeftButton) << false;
    QTest::newRow("click on the sample in Frame4") << "Frame4"
                                                   << "Picture3" << int(Qt::LeftButton) << false;
    // The double click lands on Slider2 inside Frame2, so Frame2's double-click rule must not see
    // it.
    QTest::newRow("double click on Slider2") << "Frame2"
                                             << "Slider2" << int(Qt::LeftButton) << true;
    QTest::newRow("right double click on Frame3") << "Frame3"
                                                  << "Frame3" << int(Qt::RightButton) << true;
}

void TestStartUp::clicksThatAreNoFrameClicks() {
    QFETCH(QString, frame);
    QFETCH(QString, target);
    QFETCH(int, button);
    QFETCH(bool, doubleClick);
    fixture::Window w;
    shell::MainWindow& f = *w;
    f.show();
    auto* panel = f.findChild<QWidget*>(frame);
    auto* widget = f.findChild<QWidget*>(target);
    QVERIFY(panel && widget);
    panel->show();
    // The refresher is started first, so that a HidePanels call, which stops it, would show below.
    fixture::doc(f).refresher().start();
    // On the frame itself the mouse goes to its surface; on a control, to the control's middle.
    const QPoint at = widget == panel ? QPoint(5, 5) : widget->rect().center();
    const auto b = Qt::MouseButton(button);
    if (doubleClick)
        QTest::mouseDClick(widget, b, {}, at);
    else
        QTest::mouseClick(widget, b, {}, at);
    QVERIFY(!panel->isHidden());
    QVERIFY(fixture::doc(f).refresher().isActive()); // HidePanels did not run either
}

void TestStartUp::statusLineClick() {
    fixture::Window w;
    shell::MainWindow& f = *w;
    f.show();
    // Text1 starts hidden, so it is shown before the clicks can reach it.
    f.Text1->show();
    QTest::mouseClick(f.Text1, Qt::RightButton);
    QTest::mouseClick(f.Text1, Qt::MiddleButton);
    // Only the left button starts the refresher; right and middle clicks leave it stopped.
    QVERIFY(!fixture::doc(f).refresher().isActive());
    QTest::mouseClick(f.Text1, Qt::LeftButton);
    QVERIFY(fixture::doc(f).refresher().isActive());
}

void TestStartUp::longStatusShowsItsBeginning() {
    fixture::Window w(fixture::screen(640, 480));
    shell::MainWindow& f = *w;
    f.show();
    // A path of more than 300 characters on a 640-pixel screen is far wider than Text1, so the
    // line must scroll to show its beginning.
    const QString path =
        QStringLiteral("/home/utilisateur/Images/") + QString(300, QLatin1Char('x')) + ".jpg";
    QVERIFY(w.openPicture(fixture::pattern(20, 10), QStringLiteral("long.bmp")));
    fixture::doc(f).setOpenedPath(path);
    fixture::doc(f).refresh();
    QVERIFY(f.Text1->text().startsWith(path));
    QCOMPARE(f.Text1->cursorPosition(), 0); // the line is scrolled to its first character
    // showFailure replaces the text, and the cursor must still be at 0 after that change.
    f.status.showFailure();
    QCOMPARE(f.Text1->cursorPosition(), 0);
}

void TestStartUp::slidersSetFromCodeApplyNothing() {
    fixture::Window w;
    shell::MainWindow& f = *w;
    // Slider1 is moved away from 100 before the spy starts, so HidePanels really changes its
    // value; the count of 0 then proves the reset emits no valueChanged, and so no slider handler
    // applies it.
    fixture::operations(f).panels.Slider1->setValue(40);
    QSignalSpy moved(fixture::operations(f).panels.Slider1, &QSlider::valueChanged);
    f.hidePanels();
    QCOMPARE(moved.count(), 0);
}

void TestStartUp::shutDownDeletions() {
    // Nothing to delete: every deletion fails quietly.
    {
        fixture::Window w;
        // ShutDown on a window with nothing open must return without failing.
        app::ShutDown(*w, w.doc());
    }
    fixture::Window w;
    QVERIFY(w.openPicture(fixture::pattern(8, 8)));
    shell::MainWindow& f = *w;
    // Six files are made; only the first four are on shut-down's deletion list, and the last two
    // must survive it.
    const QStringList names = {"tmp.bmp",     "provis.bmp", "ilerr.out",
                               "prespap.bmp", "tapm.bmp",   "tmpp.bmp"};
    for (const QString& name : names) {
        QFile file(platform::tempFile(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // provis.bmp is removed beforehand, so a file missing among those to delete is covered.
    QFile::remove(platform::tempFile("provis.bmp")); // one of them missing
    // The handle is kept before shut-down, which sets current() to 0, to check afterwards that its
    // picture was freed.
    const imaging::DibHandle current = fixture::doc(f).current();
    app::ShutDown(f, w.doc());
    for (const char* name : {"tmp.bmp", "provis.bmp", "ilerr.out", "prespap.bmp"})
        QVERIFY2(!QFile::exists(platform::tempFile(name)), qPrintable(name));
    QVERIFY(QFile::exists(platform::tempFile("tapm.bmp")));
    QVERIFY(QFile::exists(platform::tempFile("tmpp.bmp")));
    QVERIFY(imaging::DIBImage(current).isNull());
    QCOMPARE(fixture::doc(f).current(), 0);
}

void TestStartUp::quitClosesAndShutsDown() {
    fixture::Window w;
    shell::MainWindow& f = *w;
    QVERIFY(w.openPicture(fixture::pattern(8, 8)));
    f.show();
    QVERIFY(QFile::exists(fixture::doc(f).workingPath()));
    // Triggering Sortie goes through the connection WireShell makes, which closes the window; the
    // working file being gone shows that closing also ran shut-down.
    f.menus.Sortie->trigger();
    QVERIFY(!f.isVisible());
    QVERIFY(!QFile::exists(fixture::doc(f).workingPath()));
}

void TestStartUp::twoWindowsKeepTheirOwnFiles() {
    // tmp.bmp comes from opening the picture; the other three are touched by hand, which is why
    // the loop below skips the first name.
    const QStringList windowFiles = {"tmp.bmp", "provis.bmp", "prespap.bmp", "ilerr.out"};
    const auto touch = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
    };
    fixture::Window first;
    const QImage firstPicture = fixture::pattern(12, 8, 1);
    QVERIFY(first.openPicture(firstPicture, QStringLiteral("first.bmp")));
    // A single window works in the usual folder, as before.
    QCOMPARE(fixture::doc(*first).workingPath(), platform::tempFile("tmp.bmp"));
    {
        fixture::Window second;
        QVERIFY(second.openPicture(fixture::pattern(9, 7, 2), QStringLiteral("second.bmp")));
        // A second window opened while the first is open gets the folder with the -2 suffix.
        QCOMPARE(fixture::doc(*second).workingPath(), platform::tempFolder() + "-2/tmp.bmp");
        for (const QString& name : windowFiles.mid(1)) {
            QVERIFY(touch(fixture::doc(*first).tempFile(name)));
            QVERIFY(touch(fixture::doc(*second).tempFile(name)));
        }
        second->show();
        second->menus.Sortie->trigger(); // "Quitter"
        // Quitter in the second window deletes all four of its files and leaves the first window's
        // files alone.
        for (const QString& name : windowFiles)
            QVERIFY2(!QFile::exists(fixture::doc(*second).tempFile(name)), qPrintable(name));
    }
    // The first window's picture and files are all still there.
    for (const QString& name : windowFiles)
        QVERIFY2(QFile::exists(fixture::doc(*first).tempFile(name)), qPrintable(name));
    // The first window's working picture is compared with the picture it opened, so the second
    // window's work left it unchanged.
    QCOMPARE(fixture::workingPicture(*first), fixture::same(firstPicture));
    // The second window's folder is free again for the next window.
    fixture::Window third;
    // The third window takes the -2 folder again, since the first window still holds the plain
    // one.
    QCOMPARE(fixture::doc(*third).workingPath(), platform::tempFolder() + "-2/tmp.bmp");
}

QTEST_MAIN(TestStartUp)
#include "tst_start_up.moc"
