#pragma once

namespace shell {
class Form1;
}

namespace app {

// Shut-down of the main window: closes the other windows, releases every image, and deletes
// tmp.bmp, provis.bmp, ilerr.out and prespap.bmp from the temporary folder, each failure ignored.
// A second run (the window closed again) finds nothing left to do.
void ShutDown(shell::Form1& form);

} // namespace app
