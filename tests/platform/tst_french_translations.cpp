// Qt's own texts in French once platform::InstallFrenchTranslations ran, as both windowed
// programs run it at start: the buttons of the message, file and print dialogs, whatever the
// user's locale.
#include "platform/french_translations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

class TestFrenchTranslations : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void standardButtons_data();
    void standardButtons();
    void fileDialog();
};

void TestFrenchTranslations::initTestCase() {
    // An English-speaking user: the texts are French all the same.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY2(platform::InstallFrenchTranslations(*QCoreApplication::instance()),
             "qtbase_fr.qm missing from Qt's translations folder (Debian package "
             "qt6-translations-l10n)");
}

void TestFrenchTranslations::standardButtons_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text"); // as shown, its '&' mark left out
    QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << "Annuler";
    QTest::newRow("Yes") << int(QDialogButtonBox::Yes) << "Oui";
    QTest::newRow("No") << int(QDialogButtonBox::No) << "Non";
    QTest::newRow("Open") << int(QDialogButtonBox::Open) << "Ouvrir";
    QTest::newRow("Save") << int(QDialogButtonBox::Save) << "Enregistrer";
    QTest::newRow("Close") << int(QDialogButtonBox::Close) << "Fermer";
}

void TestFrenchTranslations::standardButtons() {
    QFETCH(int, button);
    QFETCH(QString, text);
    const auto standard = QDialogButtonBox::StandardButton(button);
    QDialogButtonBox box(standard);
    QCOMPARE(box.button(standard)->text().remove('&'), text);
    QMessageBox message(QMessageBox::Question, QStringLiteral("Lumbrado"), QStringLiteral("?"),
                        QMessageBox::StandardButton(button));
    QCOMPARE(message.button(QMessageBox::StandardButton(button))->text().remove('&'), text);
}

void TestFrenchTranslations::fileDialog() {
    // Qt's own dialog, the one the offscreen platform and many desktops show.
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(buttons != nullptr);
    QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text().remove('&'),
             QStringLiteral("Annuler"));
    QCOMPARE(buttons->button(QDialogButtonBox::Open)->text().remove('&'), QStringLiteral("Ouvrir"));
}

QTEST_MAIN(TestFrenchTranslations)
#include "tst_french_translations.moc"
