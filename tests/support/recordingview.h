#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include "engine/engineview.h"

// A front end for engine tests: holds the controls' state and records what the engine did to them.
class RecordingView : public EngineView
{
public:
    void setEnabled(Control c, bool on) override { enabled[c] = on; }
    void setText(Control c, const QString &t) override
    {
        texts[c] = t;
        if (c == Control::lblScanState)
            statusLines.append(t);
    }
    QString text(Control c) const override { return texts.value(c); }
    bool isChecked(Control c) const override { return checked.value(c); }
    void setChecked(Control c, bool on) override { checked[c] = on; }
    int value(Control c) const override { return values.value(c); }
    int entryCount(Control c) const override { return entries.value(c); }
    void setBusyPointer(bool busy) override { busyPointer = busy; }
    void setCaption(const QString &c) override { captions.append(c); }
    void setProgress(int p) override { progress.append(p); }
    void setPreviewProgress(int p) override { previewProgress.append(p); }
    void setWizardProgress(int p) override { wizardProgress.append(p); }
    QSize showPreviewPicture(const QString &file) override
    {
        QFile f(file);
        shownPictures.append(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
        return previewPictureSize;
    }
    void clearPreviewPicture() override { ++previewClears; }
    void setPreviewBoxWhite(bool white) override { previewBoxWhite = white; }
    void openDirectory(const QString &dir) override { openedDirectories.append(dir); }
    void showSettingsDialog() override { ++settingsDialogs; }
    void quit() override { ++quits; }
    void fetchFailed(const QString &address, const QString &reason) override { failures.append({address, reason}); }

    QHash<Control, bool> enabled;
    QHash<Control, QString> texts;
    QHash<Control, bool> checked;
    QHash<Control, int> values;
    QHash<Control, int> entries;
    QList<QString> statusLines;
    bool busyPointer = false;
    QList<QString> captions;
    QList<int> progress;
    QList<int> previewProgress;
    QList<int> wizardProgress;
    // The bytes of every picture file shown in the preview, read when it was shown.
    QList<QByteArray> shownPictures;
    // What showPreviewPicture reports for any file.
    QSize previewPictureSize;
    int previewClears = 0;
    bool previewBoxWhite = false;
    QList<QString> openedDirectories;
    int settingsDialogs = 0;
    int quits = 0;
    // Every start page or file reported as failed: address and reason.
    QList<QPair<QString, QString>> failures;
};
