#pragma once

// The exchange with a program or window that works on the working file outside this window (the
// programs of "Divers Logiciels", the wave window). It hands its result back by saving the
// working file, which the display refresher (Timer1) shows within 500 ms, or by putting a picture
// on the system clipboard, which the clipboard watch (Timer2) writes into the working file.
// HidePanels ends the exchange.

#include "platform/clipboard_image.h"

#include <QObject>

namespace document {
class Document;
}

namespace compose {

class OutsideExchange : public QObject {
    Q_OBJECT
public:
    explicit OutsideExchange(document::Document& document, QObject* parent = nullptr);

    // Starts the exchange when a picture is shown: the clipboard watch and the display refresher
    // on, an undo snapshot, so that undo goes back to the picture from before the outside work.
    // The watch takes only a picture put on the system clipboard after this moment: whatever the
    // user had copied before (a text, a picture, in any program) is neither taken nor thrown
    // away. With no picture shown: failureText, nothing else, and false.
    bool begin();

    // The clipboard watch stops (HidePanels): a picture put there later is not taken.
    void stop();
    bool isWatching() const { return watch.isActive(); }
    // Timer2.
    platform::ClipboardWatch& clipboardWatch() { return watch; }

private:
    // A picture put on the system clipboard since the exchange began, in any image type this
    // program reads, is laid on white and written to the working file (as a BMP), and the watch
    // stops. A picture that cannot be taken or saved: the watch tries again at the next tick,
    // without a message. The picture becomes currentDib when the next operation menu re-reads
    // the file.
    void take();

    document::Document& document;
    platform::ClipboardWatch watch{QStringLiteral("Timer2"), this};
};

} // namespace compose
