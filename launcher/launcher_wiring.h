#pragma once

namespace compose {
class OutsideExchange;
}

namespace document {
class Document;
}

namespace shell {
class MainWindow;
struct Configuration;
} // namespace shell

namespace launcher {

// Wires the outside programs: the opening of "Divers Logiciels" (the outside exchange) and its
// items T1..T40, the save converters E1..E10 of "Sauvegarder", the fixed programs of "Palettes"
// and "Aide", and the about window. The launcher keeps no state of its own.
void WireLauncher(shell::MainWindow& form, document::Document& document,
                  const shell::Configuration& configuration, compose::OutsideExchange& exchange);

} // namespace launcher
