#pragma once

#include <QColor>

class QWidget;

// Gives the framed controls of every open window the look of setting View: "0" flat, "1" 3D (a
// value that is not a number counts as flat), with the heights that depend on the look.
void ApplyViewStyle();

// The background of an empty preview box.
QColor InactiveBorderColor();
// The preview box: white while it shows a picture, the inactive-border colour otherwise.
void SetPreviewBackground(QWidget *preview, bool white);
