/*
 * Reads and writes the one visible text of a control by trying each supported widget kind in turn;
 * an object of another kind reads as empty text and ignores writes.
 */
#include "widgets/objecttext.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

QString ObjectText(const QObject *object)
{
    if (auto *edit = qobject_cast<const QLineEdit *>(object))
        return edit->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(object))
        return button->text();
    if (auto *label = qobject_cast<const QLabel *>(object))
        return label->text();
    if (auto *action = qobject_cast<const QAction *>(object))
        return action->text();
    // A menu shows its title, not a text of its own.
    if (auto *menu = qobject_cast<const QMenu *>(object))
        return menu->title();
    return {};
}

void SetObjectText(QObject *object, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(object))
        edit->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(object))
        button->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(object))
        label->setText(text);
    else if (auto *action = qobject_cast<QAction *>(object))
        action->setText(text);
    else if (auto *menu = qobject_cast<QMenu *>(object))
        menu->setTitle(text);
}

QString IndexedName(const char *name, int index)
{
    // Example: IndexedName("txtWildcard", 2) gives "txtWildcard(2)".
    return QLatin1String(name) + u'(' + QString::number(index) + u')';
}
