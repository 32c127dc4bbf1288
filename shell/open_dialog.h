#pragma once

// The window's shared file dialog (CommonDialog1) as the opening and saving commands use it: a
// filter, a file name that is the name chosen last in any of its open or save uses, and the name
// chosen (empty when cancelled).
//
// A window's dialog can be given a script in place of the modal QFileDialog, one for its open uses
// and one for its save uses, so that a test answers it as a user would (a modal dialog cannot be
// clicked on the offscreen platform).

#include <QObject>
#include <QString>

#include <functional>

namespace shell {

class FileDialogHolder;

// "Description|pattern;pattern|Description|pattern" as the configuration writes filters, in
// Qt's filter syntax: "Description (pattern pattern);;Description (pattern)". The list ends at the
// first empty piece (the configuration's unused pieces).
QString QtNameFilters(const QString& filter);

class OpenDialog : public QObject {
    Q_OBJECT
public:
    // Answers in place of the user: receives the filter and the initial name, returns the name.
    using Script = std::function<QString(const QString& filter, const QString& initialName)>;

    // Answers a save in place of the user: receives the filter and the name proposed, returns
    // the name chosen ("" for a cancel).
    using SaveScript = std::function<QString(const QString& filter, const QString& proposal)>;

    // The window's QFileDialog, which the uses share.
    explicit OpenDialog(FileDialogHolder& dialog, QObject* parent = nullptr);

    // Shows the dialog (or runs the script) and returns the name chosen, "" when cancelled. A
    // name chosen is offered again the next time; after initialName was emptied, the dialog
    // offers no name.
    QString choose(const QString& filter);

    // Shows the save dialog (or runs saveScript) with the filter ("Bitmap|*.bmp") and the name
    // proposed, and returns the name chosen, "" when cancelled. It asks no question when the
    // name chosen exists and adds no extension to it. A name chosen becomes initialName.
    QString chooseSave(const QString& filter, const QString& proposal);

    QString initialName; // the name chosen last; emptied after the opened file was deleted
    Script script;
    SaveScript saveScript;

private:
    FileDialogHolder& CommonDialog1;
};

} // namespace shell
