#pragma once

#include <QDialog>
#include <QQueue>
#include <QStringList>
#include <functional>

#include "widgets/modalwindow.h"

// Modal windows for window tests: records the name of every window shown modally and lets the
// next queued script act on it; without a script the window is closed as by its cancel button.
// Installed for its lifetime.
class ScriptedWindows
{
public:
    ScriptedWindows()
    {
        SetModalRunner([this](QDialog &dialog) {
            shown.append(dialog.objectName());
            dialog.setResult(QDialog::Rejected);
            if (!scripts.isEmpty())
                scripts.dequeue()(dialog);
            return dialog.result();
        });
    }
    ~ScriptedWindows() { SetModalRunner({}); }
    ScriptedWindows(const ScriptedWindows &) = delete;
    ScriptedWindows &operator=(const ScriptedWindows &) = delete;

    QQueue<std::function<void(QDialog &)>> scripts;
    QStringList shown;
};
