#pragma once

// The wave window, Form4, " Pour déformer l'image, déplacez les curseurs": two frames of
// settings (the rows' wave in Frame1, the columns' wave in Frame2: a sine or a cosine, the number
// of waves and the strength on scroll bars), a preview (Image1), "Confirmer" (Command1), which
// puts the deformed picture on the system clipboard, and "Annuler" (Command2), which closes the
// window. The window is deleted when it closes.
//
// The picture it deforms (Source) is the working file as it was when the window loaded. Every
// click of an option and every change of a scroll bar renders again from Source with all the
// settings, so settings never accumulate. A rendering computes the preview only; the full-size
// result (Dest) is made from the same rendering when "Confirmer" asks for it.

#include "wave_deformation.h"

#include "platform/twips.h"

#include <QFrame>
#include <QImage>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace shell {
class PanelFrame;
}

namespace operations {

// The preview Image1: a single-line border and the picture drawn inside it at its own size, one
// pixel per device pixel (it is made at pictureSize(), so it is sharp at any desktop scale).
class WavePreview : public QFrame {
    Q_OBJECT
public:
    explicit WavePreview(QWidget* parent = nullptr);
    // The inside in device pixels, whole ones: what a preview is rendered at.
    QSize pictureSize() const;
    void setPicture(const QImage& picture);
    const QImage& picture() const { return shown; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage shown;
};

class WaveWindow : public QWidget {
    Q_OBJECT
public:
    // workingPath: the file LoadWaveSource reads.
    WaveWindow(const platform::Twips& twips, const QString& workingPath, QWidget* parent = nullptr);

    shell::PanelFrame* Frame1 = nullptr; // "Déformation verticale": rows shifted sideways
    QRadioButton* Option1 = nullptr;     // "Sinus"
    QRadioButton* Option2 = nullptr;     // "Cosinus"
    QLabel* Label1 = nullptr;            // "Nombre de vagues: " V
    QScrollBar* VWave = nullptr;         // V, 1 to 20
    QLabel* Label2 = nullptr;            // "Puissance: " VEnergy - 50
    QScrollBar* VEnergy = nullptr;       // 0 to 100; the amplitude is 50 - VEnergy
    shell::PanelFrame* Frame2 = nullptr; // "Déformation horizontale": columns shifted up or down
    QRadioButton* Option3 = nullptr;     // "Sinus"
    QRadioButton* Option4 = nullptr;     // "Cosinus"
    QLabel* Label3 = nullptr;
    QScrollBar* HWave = nullptr;
    QLabel* Label4 = nullptr;
    QScrollBar* HEnergy = nullptr;
    QPushButton* Command1 = nullptr; // "Confirmer"
    QPushButton* Command2 = nullptr; // "Annuler"
    WavePreview* Image1 = nullptr;

    // 1 once a rendering has built a deformed picture since the picture was loaded.
    qint16 waveRendered = 0;

    // Places the window (600 twips from the screen's left, 1200 from its top), puts the scroll
    // bars back to their start without running their handlers, reads the working file into
    // Source (in true colour), sizes and centres the preview and shows the picture in it.
    // False when the working file cannot be read: Source is then empty and nothing renders.
    bool LoadWaveSource();

    // Renders Source with V and Wn waves and the amplitudes Av and Ah (pixels), the functions
    // from the options, and shows the preview. Nothing without a picture.
    void RenderWaves(double V, double Wn, double Av, double Ah);

    // The picture being deformed.
    const QImage& source() const { return sourcePicture; }
    // Dest: the full-size result of the last rendering; null before any.
    QImage result();

    // The Click of "Confirmer": once something was rendered, Dest goes on the system clipboard
    // (offered as image/png and image/bmp). The window stays open.
    void Confirm();

private:
    void renderFromControls();
    void placePreview(int widthPixels, int heightPixels);

    platform::Twips twips;
    QString workingPath;
    QImage sourcePicture;
    WavePlan lastPlan;
    QImage destPicture;          // Dest, kept for the next full-size result unless it was handed on
    imaging::RowRing bufferRows; // Buffer: the rows of the row pass, kept for the next rendering
};

} // namespace operations
