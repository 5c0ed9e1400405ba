#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Whether a window's check boxes and option buttons react to every change of their state, not only
// to the mouse: each one the user can reach (enabled, not hidden) is ticked once through the
// accessibility interface, as a screen reader or a test robot ticks it, and once by a click in a
// fresh window. Gives "objectName: first difference" for each after which the two windows, or what
// outsideState reports (the stored settings, say), differ.
//
// openWindow gives a fresh window in the same starting state on every call (the window stays the
// caller's, who may dispose of the previous one then); settle lets deferred work run before the
// state is read.
QStringList ButtonsDeafToAToggle(const std::function<QWidget *()> &openWindow,
                                 const std::function<QString()> &outsideState,
                                 const std::function<void()> &settle = {});

// The whole text of the program's settings store, for outsideState.
QString StoredSettingsText();
