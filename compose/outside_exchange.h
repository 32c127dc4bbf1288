#pragma once

// The exchange with a program or window that works on the working file outside this window (the
// programs of "Divers Logiciels", the wave window). It hands its result back by saving the
// working file, which Timer1 shows within 500 ms, or by putting a picture on the system clipboard,
// which the clipboard watch (Timer2) writes into the working file. HidePanels ends the exchange;
// nothing else starts or stops Timer2.

namespace shell {
class Form1;
}

namespace compose {

// Starts the exchange when a picture is shown: the clipboard watch (Timer2) and Timer1 on, an
// undo snapshot, so that undo goes back to the picture from before the outside work. The watch
// takes only a picture put on the system clipboard after this moment: whatever the user had
// copied before (a text, a picture, in any program) is neither taken nor thrown away. With no
// picture shown: ShowFailure, nothing else, and false.
bool BeginOutsideExchange(shell::Form1& form);

// A tick of Timer2: a picture put on the system clipboard since the exchange began, in any image
// type this program reads, is laid on white and written to the working file (as a BMP), and the
// watch switches itself off. No new picture (nothing new, a text): the watch goes on. A picture
// that cannot be taken or saved: the watch tries again at the next tick, without a message. The
// picture becomes currentDib when the next operation menu re-reads the file.
void ClipboardWatchTick(shell::Form1& form);

} // namespace compose
