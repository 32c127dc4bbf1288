#include "open_image.h"

#include "open_dialog.h"
#include "open_picture.h"
#include "working_file.h"

#include "platform/clipboard_image.h"
#include "platform/process_start.h"
#include "shell/controls.h"
#include "shell/display.h"
#include "shell/long_step.h"
#include "shell/main_window.h"
#include "shell/menu_keys.h"
#include "shell/status_line.h"
#include "shell/window_slot.h"

#include <QAction>
#include <QFileInfo>
#include <QImage>
#include <QTimer>

namespace document {

using shell::Form1;

namespace {

void showNotice(Form1& form, const QString& text) {
    form.Text1->setText(text);
    shell::ShowStatusNotice(form);
}

// The moment the converter watch started: it takes only a picture put on the clipboard after it.
platform::ClipboardMark& converterWatchStart(Form1& form) {
    return shell::WindowSlot<platform::ClipboardMark>(form, QStringLiteral("ConverterWatchStart"));
}

// Starts a converter on the chosen file: its command line, the file as one more argument.
bool startConverter(Form1& form, const QString& command) {
    if (platform::StartDetached(command, form.state.loadPath, form.state.appDir) != 0) {
        shell::ShowProgramMissing(form);
        return false;
    }
    converterWatchStart(form).set();
    form.Timer3->start();
    return true;
}

} // namespace

bool ExtensionOf(const QString& name, QString& extension) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return false;
    extension = name.mid(dot + 1).toLower();
    return true;
}

int RouteCell(const shell::MainWindowState& state, const QString& extension) {
    const QString key = QLatin1Char('-') + extension + QLatin1Char('-');
    for (int cell = 1; cell <= 11; ++cell)
        if (state.extensionLists[size_t(cell)].contains(key)) return cell;
    return 0;
}

namespace {

// The 8-bit display option on the picture just made current: kept in full colour in
// fullColourDib, reduced to 256 colours with the label " 256". False, with the message shown,
// when the copy or the reduction fails.
bool applyEightBitOption(Form1& form) {
    shell::MainWindowState& s = form.state;
    const DibHandle& current = form.program.currentDib;
    AssignDib(form, s.fullColourDib, imaging::CopyDIB(current));
    if (s.fullColourDib == 0) {
        showNotice(form, QStringLiteral("Erreur lecture Dib"));
        return false;
    }
    form.program.reduceColourCount = 256;
    s.colourDepthLabel = shell::SignedNumber(256);
    form.program.reduceFlag = -1;
    AssignDib(form, s.auxDib, imaging::ReduceDIB(current, 256, -1));
    if (s.auxDib == 0) {
        showNotice(form, QStringLiteral("Erreur réduction 8 bits"));
        return false;
    }
    SetCurrent(form, s.auxDib);
    return true;
}

} // namespace

bool LoadCurrentImage(Form1& form) {
    shell::MainWindowState& s = form.state;
    const DibHandle& current = form.program.currentDib;
    AssignDib(form, s.undoDib, 0);
    SetCurrent(form, imaging::ReadFileIntoDIB(s.loadPath));
    if (current == 0) {
        showNotice(form, QStringLiteral("Erreur lecture Dib"));
        return false;
    }
    if (form.menus.huitbit->isChecked() && !applyEightBitOption(form)) return false;
    if (!WriteWorkingFile(form, current)) {
        showNotice(form, QStringLiteral("Erreur écriture Bmp"));
        return false;
    }
    shell::RefreshDisplay(form);
    return true;
}

bool LoadTakenPicture(Form1& form, const QImage& picture, const TakenPictureLabels& labels) {
    shell::MainWindowState& s = form.state;
    const DibHandle& current = form.program.currentDib;
    // Programs put pictures with transparency on the clipboard (PNG with alpha): shown on white.
    const DibHandle taken = imaging::DIBFromImage(imaging::FlattenedOnWhite(picture));
    if (taken == 0 || !WriteWorkingFile(form, taken)) {
        imaging::DIBFree(taken);
        shell::ShowFailure(form);
        return false;
    }
    AssignDib(form, s.undoDib, 0);
    SetCurrent(form, taken);
    bool loaded = true;
    if (form.menus.huitbit->isChecked()) {
        loaded = applyEightBitOption(form);
        if (loaded && !WriteWorkingFile(form, current)) {
            showNotice(form, QStringLiteral("Erreur écriture Bmp"));
            loaded = false;
        }
    }
    const QString failure = form.Text1->text();
    const QString reason = form.Text1->failureReason();
    s.openedPath = labels.openedPath;
    s.loadPath = labels.loadPath;
    s.colourDepthLabel = labels.colourDepthLabel;
    shell::RefreshDisplay(form);
    // After a failure the view still shows what the working file holds, the picture taken, and
    // the status line keeps saying what failed, and why.
    if (!loaded) {
        showNotice(form, failure);
        form.Text1->setFailureReason(reason);
    }
    return loaded;
}

namespace {

// What "Autres" does with the name its dialog returned, ResetDocument done: routing by extension.
void openChosenName(Form1& form, const QString& name) {
    shell::MainWindowState& s = form.state;
    s.loadPath = name;
    s.openedPath = name;
    if (name.size() < shortestName) return;
    QString extension;
    if (!ExtensionOf(name, extension)) return;
    const int cell = RouteCell(s, extension);
    if (cell == 0) return;
    if (cell == 1) {
        if (IsPictureExtension(extension)) {
            const shell::WaitPointer busy(form);
            return OpenPictureFile(form, name, extension);
        }
        shell::ShowBusy(form);
        LoadCurrentImage(form);
        return;
    }
    startConverter(form, s.converterCommands[size_t(cell - 1)]);
}

} // namespace

void OpenOther(Form1& form) {
    ResetDocument(form);
    openChosenName(form, OpenDialogOf(form).choose(form, form.state.openFilter));
}

bool OpenAsChosen(Form1& form, const QString& path) {
    shell::RunMenuOpenings(form.menus.Aut);
    ResetDocument(form);
    const QFileInfo file(path);
    if (!file.isFile()) {
        form.state.loadPath.clear();
        form.state.openedPath.clear();
        showNotice(form, missingFileText + path);
        return false;
    }
    const QString name = file.absoluteFilePath();
    OpenDialogOf(form).initialName = name;
    openChosenName(form, name);
    return true;
}

void OpenQuickTimePicture(Form1& form) {
    shell::MainWindowState& s = form.state;
    ResetDocument(form);
    const QString name = OpenDialogOf(form).choose(form, QStringLiteral("Image Quick Time |*.pic"));
    s.loadPath = name;
    s.openedPath = name;
    if (name.size() < shortestName) return;
    startConverter(form, s.picConverterCommand);
}

QImage ClipboardPictureOnWhite() {
    return imaging::FlattenedOnWhite(platform::ClipboardImage());
}

void ConverterWatchTick(Form1& form) {
    if (!converterWatchStart(form).changedSince() || !platform::ClipboardHasImage()) return;
    const shell::WaitPointer busy(form);
    form.Timer3->stop();
    const QImage image = ClipboardPictureOnWhite();
    if (image.isNull()) return;
    form.state.loadPath = form.program.tempFile(QStringLiteral("provis.bmp"));
    if (imaging::WritePictureToFile(image, form.state.loadPath, imaging::FormatBmp) == 0) return;
    LoadCurrentImage(form);
}

} // namespace document
