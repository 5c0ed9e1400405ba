#pragma once

#include <QStringList>

class QWidget;

// What a screen reader meets in a window, walked through Qt's accessibility interface: every
// visible input control (text box, list, combo box, scroll bar, spin box, slider, button, check
// box, option button, tab) that has no name, as "objectName (role)". The scroll bars of a scroll
// area belong to the area and are not counted; the items of a list are the list's.
QStringList UnnamedInputs(QWidget *window);

// The program's visible top-level windows that have unnamed inputs, each with its list.
QStringList UnnamedInputsOfVisibleWindows();
