#pragma once

#include <QString>

class QLabel;
class QWidget;

// The names a screen reader announces for a window's input controls. Buttons, check boxes and
// option buttons carry their caption; a text box, list, combo box or scroll bar takes its name
// from the label that stands for it (NameAfterLabel) or from a language text of its own
// (NameByText). ApplyAccessibleNames puts the names in, in the loaded language; every window that
// registers its language texts gets it after its texts, so a change of language renames it too.
void NameAfterLabel(QWidget *control, QLabel *label);
void NameByText(QWidget *control, int textNumber);
void ApplyAccessibleNames(QWidget *window);

// A label's caption as a name: without the "&" of its access key and without a closing ":".
QString NameOfCaption(const QString &caption);
