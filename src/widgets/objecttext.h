#pragma once

#include <QString>

class QObject;

// The caption of a button, label, check box, menu entry or menu, or the text of a text box:
// the one text a control shows, whatever its kind.
QString ObjectText(const QObject *object);
void SetObjectText(QObject *object, const QString &text);

// The object name of an indexed control, as "lblFileInfo(0)".
QString IndexedName(const char *name, int index);
