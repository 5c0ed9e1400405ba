/*
 * For each enabled, visible, named checkable button, this compares a window's state after an
 * accessibility toggle with its state after a click, each done in a fresh window. stateOf renders
 * one widget as a line. windowState sorts those lines for the named, non-Qt widgets.
 * firstDifference reduces two states to their first unequal line for the report.
 */
#include "support/togglecheck.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAccessible>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QWidget>
#include <algorithm>

#include "core/constants.h"
#include "core/settings.h"

namespace {
QString stateOf(const QWidget *w)
{
    // For example, a checked, enabled, shown button named b with the text Save gives "b enabled
    // Save [x]"; a combo box adds its current text and its count, such as "Two/3".
    QString state = w->objectName() + (w->isEnabled() ? QLatin1String(" enabled") : QLatin1String(" disabled")) +
                    (w->isHidden() ? QLatin1String(" hidden") : QString());
    if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        state += u' ' + b->text() + (b->isChecked() ? QLatin1String(" [x]") : QLatin1String(" [ ]"));
    else if (const auto *e = qobject_cast<const QLineEdit *>(w))
        state += u' ' + e->text();
    else if (const auto *t = qobject_cast<const QPlainTextEdit *>(w))
        state += u' ' + t->toPlainText();
    else if (const auto *l = qobject_cast<const QLabel *>(w))
        state += u' ' + l->text();
    else if (const auto *c = qobject_cast<const QComboBox *>(w))
        state += u' ' + c->currentText() + u'/' + QString::number(c->count());
    else if (const auto *s = qobject_cast<const QAbstractSlider *>(w))
        state += u' ' + QString::number(s->value());
    else if (const auto *list = qobject_cast<const QListWidget *>(w))
        state += u' ' + QString::number(list->count());
    return state;
}

// Every named widget of the window, in a fixed order.
QStringList windowState(const QWidget *window)
{
    QStringList lines;
    // Names starting with qt_ belong to Qt's own child widgets and are skipped; sorting makes the
    // state independent of child order.
    for (const QWidget *w : window->findChildren<QWidget *>())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            lines.append(stateOf(w));
    std::sort(lines.begin(), lines.end());
    return lines;
}

QString firstDifference(const QStringList &a, const QStringList &b)
{
    // Only the common length is compared; when those lines agree, the report gives both line
    // counts, and each line is cut to 120 characters.
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a.at(i) != b.at(i))
            return a.at(i).left(120) + QLatin1String(" | ") + b.at(i).left(120);
    return QStringLiteral("%1 lines | %2 lines").arg(a.size()).arg(b.size());
}

QAbstractButton *buttonIn(QWidget *window, const QString &name)
{
    return window->findChild<QAbstractButton *>(name);
}

void toggleAccessibly(QAbstractButton *button)
{
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(button);
    // Without an accessible node or an action interface nothing happens, so the click run will
    // usually differ and the button is reported.
    if (node && node->actionInterface())
        node->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
}
} // namespace

QStringList ButtonsDeafToAToggle(const std::function<QWidget *()> &openWindow,
                                 const std::function<QString()> &outsideState, const std::function<void()> &settle)
{
    QStringList names;
    // The names come from a window of their own, which is not used again.
    for (const QAbstractButton *b : openWindow()->findChildren<QAbstractButton *>())
        if (b->isCheckable() && b->isEnabled() && !b->isHidden() && !b->objectName().isEmpty())
            names.append(b->objectName());

    // Each action gets a fresh window, so the toggle and the click start from the same state;
    // outsideState is appended after the sorted lines and compared with them.
    const auto after = [&](const QString &name, const std::function<void(QAbstractButton *)> &act) {
        QWidget *window = openWindow();
        act(buttonIn(window, name));
        if (settle)
            settle();
        return windowState(window) << outsideState();
    };
    QStringList deaf;
    for (const QString &name : names) {
        const QStringList toggled = after(name, toggleAccessibly);
        const QStringList clicked = after(name, [](QAbstractButton *b) { b->click(); });
        if (toggled != clicked)
            deaf.append(name + QLatin1String(": ") + firstDifference(toggled, clicked));
    }
    return deaf;
}

QString StoredSettingsText()
{
    QFile file(SettingsStorePath(QLatin1String(Product::SettingsApp)));
    // An unreadable store gives an empty text, so that part compares equal.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
