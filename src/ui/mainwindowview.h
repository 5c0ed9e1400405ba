#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <optional>

#include "engine/engineview.h"

class MainWindow;
class QObject;

// The engine's view of the window front end: controls by their window names, the caption, the
// busy pointer, the progress bars and the preview box of the main window.
//
// While a scan runs, the labels it keeps current (the scan state, the counts, the file size), the
// caption and the progress bar are redrawn at most every ShowIntervalMs: each keeps its latest
// value, and all are shown together when the interval is over and the event loop runs, or as soon
// as the view is used once the scan has ended.
class MainWindowView : public EngineView
{
public:
    explicit MainWindowView(MainWindow &window);

    void setEnabled(Control c, bool on) override;
    void setText(Control c, const QString &text) override;
    QString text(Control c) const override;
    bool isChecked(Control c) const override;
    void setChecked(Control c, bool on) override;
    int value(Control c) const override;
    int entryCount(Control c) const override;
    void setBusyPointer(bool busy) override;
    void setCaption(const QString &caption) override;
    void setProgress(int percent) override;
    void setPreviewProgress(int percent) override;
    void setWizardProgress(int percent) override;
    QSize showPreviewPicture(const QString &file) override;
    void clearPreviewPicture() override;
    void setPreviewBoxWhite(bool white) override;
    void openDirectory(const QString &directory) override;
    void showSettingsDialog() override;
    void quit() override;

    static constexpr int ShowIntervalMs = 50;

private:
    // The control, looked up in its window; nullptr while that window does not exist.
    QObject *control(Control c) const;
    bool holdsBack() const;
    // Shows what was held back, once no scan runs.
    void settle();
    void showHeld();
    void scheduleShow();
    void applyProgress(int percent);

    MainWindow &m_window;
    // Looked up once: the scan asks for the same controls for every file it finds.
    mutable QHash<Control, QPointer<QObject>> m_controls;
    QHash<Control, QString> m_heldTexts;
    std::optional<QString> m_heldCaption;
    std::optional<int> m_heldProgress;
    QTimer m_showTimer;
    QElapsedTimer m_sinceShown;
};
