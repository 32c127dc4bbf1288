#pragma once

// Zoom ("Afficher") and resampling ("Image"): one panel, Frame3, with one slider each. Opening
// either panel shows pictures at their own size for the rest of the document.

namespace shell {
class Form1;
}

namespace operations {

enum class ZoomPanel { Zoom, Resample };

// Caption, slider, Frame3 shown, undo snapshot, zoomPanelOpen = 1; nothing on failureText.
void OpenZoomPanel(shell::Form1& form, ZoomPanel panel);
// A percentage chosen by the user on Slider7 or Slider3, applied to the picture from before the
// panel opened.
void ApplyZoomPercent(shell::Form1& form, int percent);
// ZoomDIB(currentDib, zoomPercentX, zoomPercentX), commit (failureText on a 0 result).
void ApplyZoom(shell::Form1& form);

} // namespace operations
