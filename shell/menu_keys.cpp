#include "menu_keys.h"

#include "controls.h"
#include "main_window.h"
#include "menu_bar.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcutEvent>

#include <utility>

namespace shell {

namespace {

// The letter that Alt opens each menu of the bar with, all different: the first letter, but the
// 'L' of "Divers Logiciels" and the 'd' of "Aide", whose first letters Afficher and Image hold.
struct MenuLetter {
    QMenu* MenuBar::*menu;
    QChar letter;
};
constexpr MenuLetter menuLetters[] = {
    {&MenuBar::Fichier, u'F'}, {&MenuBar::Edition, u'E'}, {&MenuBar::afficher, u'A'},
    {&MenuBar::image, u'I'},   {&MenuBar::travail, u'C'}, {&MenuBar::palet, u'P'},
    {&MenuBar::Divers, u'L'},  {&MenuBar::options, u'O'}, {&MenuBar::help, u'd'},
};

// Sees a key reach an item before the item acts on it, and runs the openings of its menus. On
// the status line, which holds the keyboard focus after a click on it (the refresh), it keeps
// the menus' keys from the line's own undo and paste.
class MenuKeyWatch : public QObject {
public:
    MenuKeyWatch(QObject* parent, QList<QKeySequence> keys)
        : QObject(parent), menuKeys(std::move(keys)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Shortcut) {
            auto* item = static_cast<QAction*>(watched);
            // QAction itself triggers neither on an ambiguous key nor when disabled.
            if (!static_cast<QShortcutEvent*>(event)->isAmbiguous() && item->isEnabled())
                RunMenuOpenings(item);
            return false; // the item then handles the key: it triggers
        }
        if (event->type() == QEvent::ShortcutOverride &&
            menuKeys.contains(QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination()))) {
            event->ignore(); // not the line's: the key goes on to the menu bar
            return true;
        }
        return false;
    }

private:
    QList<QKeySequence> menuKeys;
};

} // namespace

QString Caption(const QAction* action) {
    const QString text = action->text();
    QString caption;
    caption.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        caption.append(text[i]);
    }
    return caption;
}

QList<QMenu*> MenuPath(const QAction* item) {
    QList<QMenu*> path;
    const QAction* action = item;
    for (;;) {
        QMenu* holder = nullptr;
        for (QObject* object : action->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(object)) holder = menu;
        if (holder == nullptr || path.contains(holder)) break;
        path.prepend(holder);
        action = holder->menuAction();
    }
    return path;
}

void RunMenuOpenings(const QAction* item) {
    for (QMenu* menu : MenuPath(item))
        if (!menu->isVisible()) emit menu->aboutToShow();
}

std::vector<MenuKey> StandardMenuKeys(const MenuBar& m) {
    return {
        {m.Aut, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {m.Bitmap, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {m.Impression, QKeySequence(Qt::CTRL | Qt::Key_P)},
        {m.Sortie, QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {m.defaire, QKeySequence(Qt::CTRL | Qt::Key_Z)},
        // The system clipboard: inserting its picture is the paste; showing it as the picture
        // worked on is the paste as a new picture of other editors. No item copies to it, so
        // Ctrl+C stays free: the special clipboard's "Copier l'image" is the program's own, and
        // a picture copied there cannot be pasted in another program.
        {m.insppwin, QKeySequence(Qt::CTRL | Qt::Key_V)},
        {m.prepawin, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V)},
    };
}

void WireMenuKeys(MainWindow& form) {
    MenuBar& m = form.menus;
    for (const MenuLetter& l : menuLetters) {
        QMenu* menu = m.*l.menu;
        QString title = menu->title();
        title.insert(title.indexOf(l.letter), QLatin1Char('&'));
        menu->setTitle(title);
    }
    QList<QKeySequence> keys;
    for (const MenuKey& k : StandardMenuKeys(m))
        keys.append(k.key);
    auto* watch = new MenuKeyWatch(&form, keys);
    for (const MenuKey& k : StandardMenuKeys(m)) {
        k.item->setShortcut(k.key);
        k.item->installEventFilter(watch);
    }
    form.Text1->installEventFilter(watch);
}

} // namespace shell
