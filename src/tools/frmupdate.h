#pragma once

#include <QDialog>
#include <memory>

#include "tools/updatecheck.h"

class Engine;
class QLabel;
class QPushButton;
class clsProgressBar;

// frmUpdate, the update check: shown modally over the main window, it asks the product site for
// its version when first activated and, on Start, downloads the installer, checks it against the
// published checksum, starts it and ends the program. An installer that is incomplete or does not
// match is never started; the window then says that the download failed.
class FrmUpdate : public QDialog
{
    Q_OBJECT
public:
    explicit FrmUpdate(Engine &engine, QWidget *parent = nullptr);
    ~FrmUpdate() override;

    // The Activate handler: texts and look; the check runs at the first activation only.
    void activate();
    void CheckForUpdate();
    void cmdStartUpdate_Click();

    clsProgressBar *progressBar() const { return m_bar.get(); }

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void applyTexts();
    void SetUpdateProgressbar();
    void showResult(const QString &text);

    Engine &m_engine;
    QLabel *m_result, *m_offerNote, *m_barPlace;
    QPushButton *m_start, *m_close;
    std::unique_ptr<clsProgressBar> m_bar;
    UpdateOffer m_offer;
    bool m_checked = false;
};
