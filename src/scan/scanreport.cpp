/*
 * Turns a page address into progress for the status line and the log. The host, and for pages also
 * the file name, is taken from the address and put into a language text's VAR placeholders, and a
 * matching log line is written. Each public function returns without a word when no host can be
 * taken from the address.
 */
#include "scan/scanreport.h"

#include <initializer_list>

#include "core/langtext.h"
#include "engine/engine.h"
#include "engine/logfile.h"
#include "engine/urlhelpers.h"

namespace {
std::optional<QString> pagePlace(const QString &page)
{
    const std::optional<QString> host = GetServerName(page, true);
    if (!host)
        return std::nullopt;
    const QString file = GetFileName(page);
    return file.isEmpty() ? *host : *host + QLatin1String("/.../") + file;
}

// Text textNo with "VAR1", "VAR2", ... replaced in turn by the values given.
void showState(Engine &engine, int textNo, std::initializer_list<QString> values)
{
    // When the view hides scan texts, only the status line is skipped; the callers still write
    // their log lines.
    if (!engine.view().showsScanTexts())
        return;
    QString text = LangText(textNo);
    int k = 0;
    // Values go in order: the first replaces "VAR1", the second "VAR2". ReportTagExtraction's {k,
    // n, host} therefore fills VAR1 to VAR3.
    for (const QString &value : values)
        text.replace(QLatin1String("VAR") + QString::number(++k), value);
    engine.view().setText(Control::lblScanState, text);
}
} // namespace

void ShowLevelState(Engine &engine, int level, const QString &address)
{
    if (const std::optional<QString> host = GetServerName(address, true))
        showState(engine, ScanText::LinkLevel, {QString::number(level), *host});
}

void LogAddressSearch(Engine &engine, const QString &address)
{
    if (const std::optional<QString> host = GetServerName(address, true))
        WriteLogLine(engine, QLatin1String(" - Searching ") + *host);
}

void ReportPageSearch(Engine &engine, int textNo, const QString &logPrefix, const QString &page)
{
    const std::optional<QString> place = pagePlace(page);
    if (!place)
        return;
    showState(engine, textNo, {*place});
    WriteLogLine(engine, logPrefix + *place);
}

void ReportTagExtraction(Engine &engine, int textNo, const QString &what, int k, int n, const QString &page)
{
    const std::optional<QString> host = GetServerName(page, true);
    if (!host)
        return;
    const QString kText = QString::number(k);
    const QString nText = QString::number(n);
    showState(engine, textNo, {kText, nText, *host});
    WriteLogLine(engine, QLatin1String(" - Extracting ") + what + u' ' + kText + QLatin1String(" of ") + nText +
                             QLatin1String(" on ") + *host);
}
