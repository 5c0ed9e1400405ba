#pragma once

#include <QString>

class QWidget;

// A new control of kind W in parent, with its window name as object name.
template <typename W> W *MakeNamed(QWidget *parent, const QString &name)
{
    auto *widget = new W(parent);
    widget->setObjectName(name);
    return widget;
}
