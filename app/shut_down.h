#pragma once

namespace shell {
class Form1;
}

namespace app {

// Shut-down of the main window: closes the other windows, releases every image, and deletes
// tmp.bmp, provis.bmp, ilerr.out and prespap.bmp from the temporary folder, each failure ignored.
// Runs once, however often the window is closed.
void ShutDown(shell::Form1& form);

} // namespace app
