#pragma once

#include <QList>
#include <functional>
#include <QWidget>

#include "platform/httptransfer.h"
#include "tools/exchangesites.h"
#include "tools/frmexchangecontrols.h"

class Engine;

// frmExchange, the site exchange: draws six sites of a category from the exchange server, opens
// one or takes it into the main window's address box, reports one, and submits a new one. A normal
// window beside the main window; it owns its transfer instance inetExchange and is deleted when
// closed. While a request runs the window is disabled, and a close waits for the request to end.
class FrmExchange : public QWidget
{
    Q_OBJECT
    // Whether the list shows drawn addresses, for the rule that re-enables cmdApply after a run.
    Q_PROPERTY(bool hasEntries READ hasEntries)
public:
    explicit FrmExchange(Engine &engine, QWidget *parent = nullptr);
    ~FrmExchange() override;

    // Shows the open exchange window, or opens a new one.
    static FrmExchange *ShowExchange(Engine &engine, QWidget *owner);

    const ExchangeControls &controls() const { return m_c; }
    HttpTransfer &inetExchange() { return m_inet; }
    bool hasEntries() const { return !m_sites.isEmpty(); }

    // The Activate handler: texts, look, and the window counts as open.
    void activate();

    void cmdFind_Click();
    void cmdApply_Click();
    void cmdOpen_Click();
    void cmdReport_Click();
    void cmdSubmit_Click();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectControls();
    void applyTexts(bool reload);
    void fillCategories();
    void showSites(const QList<ExchangeSite> &sites);
    void showNote(int text);
    void showDetails(int row);
    void tabChanged(int index);
    void limitDescription();
    // The selected row's site; nullptr when the list shows no address.
    const ExchangeSite *selectedSite() const;
    // Runs one request with the window disabled; false when the window is to close afterwards,
    // in which case it has been closed and the caller does nothing more.
    bool runRequest(const std::function<void()> &request);

    Engine &m_engine;
    HttpTransfer m_inet;
    ExchangeControls m_c;
    // The drawn sites, one per row of lstExchange (their descriptions are SiteDescriptions).
    QList<ExchangeSite> m_sites;
    bool m_busy = false;
    bool m_closeRequested = false;
    // Closed and waiting to be deleted: a new opening makes a new window.
    bool m_closed = false;
};
