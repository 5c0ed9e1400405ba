/*
 * Walks a window's accessibility tree the way a screen reader would and collects the input
 * controls that have no accessible name. The walk skips invisible nodes and their subtrees, skips
 * the scroll bars a scroll area puts in its own containers, and does not go inside lists, tables
 * or trees. Each hit is described by object name or class name plus the role's number.
 * UnnamedInputsOfVisibleWindows runs this over every visible top-level window and keeps only
 * windows with hits.
 */
#include "support/accessibleaudit.h"

#include <QAccessible>
#include <QApplication>
#include <QWidget>

namespace {
// Roles counted as controls a user works with; a node with any other role is only walked through.
bool isInput(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::ScrollBar:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Dial:
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::PageTab:
        return true;
    default:
        return false;
    }
}

// Lists announce their rows as items of their own; a walk into them meets no controls.
bool holdsItems(QAccessible::Role role)
{
    return role == QAccessible::List || role == QAccessible::Table || role == QAccessible::Tree;
}

// The area's own bars sit under a parent whose object name starts with qt_scrollarea_; a scroll
// bar placed anywhere else is still checked.
bool isAreasOwnScrollBar(QAccessibleInterface *node)
{
    const QWidget *widget = qobject_cast<const QWidget *>(node->object());
    const QWidget *parent = widget ? widget->parentWidget() : nullptr;
    return node->role() == QAccessible::ScrollBar && parent &&
           parent->objectName().startsWith(QLatin1String("qt_scrollarea_"));
}

// Falls back from object name to class name to "?" when no QObject stands behind the node.
QString describe(QAccessibleInterface *node)
{
    const QObject *object = node->object();
    const QString name = object && !object->objectName().isEmpty() ? object->objectName()
                         : object                                  ? QLatin1String(object->metaObject()->className())
                                                                   : QStringLiteral("?");
    return name + QLatin1String(" (role ") + QString::number(int(node->role())) + u')';
}

// A name made only of blanks counts as missing. A list is still reported itself, but its items are
// not walked.
void walk(QAccessibleInterface *node, QStringList &unnamed)
{
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface *child = node->child(i);
        if (!child || child->state().invisible || isAreasOwnScrollBar(child))
            continue;
        if (isInput(child->role()) && child->text(QAccessible::Name).trimmed().isEmpty())
            unnamed.append(describe(child));
        if (!holdsItems(child->role()))
            walk(child, unnamed);
    }
}
} // namespace

// A widget without an accessibility interface yields an empty list.
QStringList UnnamedInputs(QWidget *window)
{
    QStringList unnamed;
    if (QAccessibleInterface *root = QAccessible::queryAccessibleInterface(window))
        walk(root, unnamed);
    return unnamed;
}

// Each entry reads "windowName: control, control", one per window.
QStringList UnnamedInputsOfVisibleWindows()
{
    QStringList found;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible())
            if (const QStringList unnamed = UnnamedInputs(window); !unnamed.isEmpty())
                found.append(window->objectName() + QLatin1String(": ") + unnamed.join(QLatin1String(", ")));
    return found;
}
