#pragma once

namespace shell {

class Form1;

// Hides the five operation panels, puts their sliders back (Slider1 100, Slider2 255, Slider3
// and Slider7 100; the colour sliders stay) without running their handlers, and stops the three
// timers. The status line, the image view and the state are left alone.
void HidePanels(Form1& form);

} // namespace shell
