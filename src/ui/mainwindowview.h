#pragma once

#include "engine/engineview.h"

class MainWindow;
class QObject;

// The engine's view of the window front end: controls by their window names, the caption, the
// busy pointer, the progress bars and the preview box of the main window.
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

private:
    // The control, looked up in its window; nullptr while that window does not exist.
    QObject *control(Control c) const;

    MainWindow &m_window;
};
