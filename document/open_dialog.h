#pragma once

// The shared open dialog (CommonDialog1) as the opening commands use it: a filter, an initial
// file name that is the name chosen last, and the name chosen (empty when cancelled).
//
// A window's dialog can be given a script in place of the modal QFileDialog, so that a test
// answers it as a user would (a modal dialog cannot be clicked on the offscreen platform).

#include <QObject>
#include <QString>

#include <functional>

namespace shell {
class Form1;
}

namespace document {

// "Description|pattern;pattern|Description|pattern" as the configuration writes filters, in
// Qt's filter syntax: "Description (pattern pattern);;Description (pattern)". The list ends at the
// first empty piece (the configuration's unused pieces).
QString QtNameFilters(const QString& filter);

class OpenDialog : public QObject {
    Q_OBJECT
public:
    // Answers in place of the user: receives the filter and the initial name, returns the name.
    using Script = std::function<QString(const QString& filter, const QString& initialName)>;

    explicit OpenDialog(QObject* parent = nullptr);

    // Shows the dialog (or runs the script) and returns the name chosen, "" when cancelled. A
    // name chosen is offered again the next time; after initialName was emptied, the dialog
    // offers no name.
    QString choose(shell::Form1& form, const QString& filter);

    QString initialName; // emptied after the opened file was deleted
    Script script;
};

// The window's open dialog (made on first use, a child of the window).
OpenDialog& OpenDialogOf(shell::Form1& form);

} // namespace document
