#pragma once

// Zoom ("Afficher") and resampling ("Image"): one panel, Frame3, with one slider each. Opening
// either panel shows pictures at their own size for the rest of the document.

namespace document {
class Document;
}

namespace operations {

class SliderPanels;

enum class ZoomPanel { Zoom, Resample };

// Caption, slider, Frame3 shown, undo snapshot, and pictures at their own size from now on in
// this document; nothing on failureText.
void OpenZoomPanel(document::Document& document, SliderPanels& panels, ZoomPanel panel);
// A percentage chosen by the user on Slider7 or Slider3: ZoomDIB by it on both axes, applied to
// the picture from before the panel opened (failureText on a 0 result).
void ApplyZoomPercent(document::Document& document, int percent);

} // namespace operations
