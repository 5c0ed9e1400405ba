/*
 * Fills the file-info labels and the preview box for the found-list selection. ShowFileInfo
 * chooses a display by selection count: the summed size of two or more rows, empty labels for
 * none, or one row's size, plus a fetched picture when chkPreview is ticked. During the fetch,
 * TransferFile writes the file to a temporary file, the list and the menu entries that change it
 * are disabled, and IsDownloading and PreviewLoading are set. The picture's pixel size is written
 * back into the row. FitPreview places the picture; PreviewCheckClicked stores the check box and
 * redraws.
 */
#include "download/preview.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "core/langtext.h"
#include "core/settingkeys.h"
#include "core/textrules.h"
#include "download/transferfile.h"
#include "engine/engine.h"
#include "engine/foundsizes.h"
#include "engine/urlhelpers.h"

namespace {
constexpr Control FileInfoLabels[] = {Control::lblFileInfo0, Control::lblFileInfo1, Control::lblFileInfo2};

// What a running preview locks, so that the list cannot change under it.
constexpr Control LockedDuringPreview[] = {
    Control::lstFoundURLs, Control::cmdClearList,   Control::ml_LoadList, Control::ml_CheckForNewVersion,
    Control::ml_Tools,     Control::ml_ResetConfig, Control::ml_Wizard,   Control::ml_ImportFav,
};

// The row the user works on: the focused row; rows selected by the program may have left the focus
// unset, and then it is the last selected row.
int currentFoundRow(const Engine &engine)
{
    const int current = engine.found.currentRow();
    if (current >= 0 && current < engine.found.count())
        return current;
    const QVector<int> selected = engine.found.selectedRows();
    return selected.isEmpty() ? -1 : selected.last();
}

void setLocked(EngineView &view, bool locked)
{
    for (Control c : LockedDuringPreview)
        view.setEnabled(c, !locked);
}

void showSelectionSize(Engine &engine)
{
    EngineView &view = engine.view();
    // With several rows only the size label is live; height and width have no meaning for a sum.
    view.setEnabled(Control::lblFileInfo0, true);
    view.setEnabled(Control::lblFileInfo1, false);
    view.setEnabled(Control::lblFileInfo2, false);
    view.setPreviewBoxWhite(false);
    view.clearPreviewPicture();
    // SelectedBytesTotal is filled here and read on the next line.
    SumSelectedSizes(engine);
    view.setText(Control::lblFileInfo0, LangText(137) + KiloBytesText(engine.scan.SelectedBytesTotal));
}

void showNothingSelected(Engine &engine)
{
    EngineView &view = engine.view();
    for (Control c : FileInfoLabels)
        view.setEnabled(c, false);
    view.setEnabled(Control::chkPreview, false);
    view.setPreviewBoxWhite(false);
    view.clearPreviewPicture();
}

// Fetches row's file into the temporary file, shows it and records its size in pixels.
void fetchPreview(Engine &engine, int row)
{
    EngineView &view = engine.view();
    setLocked(view, true);
    view.clearPreviewPicture();
    engine.flags.IsDownloading = true;
    engine.flags.PreviewLoading = true;
    // Counting starts at zero so the preview progress shows this file alone.
    engine.scan.ReceivedBytes = 0;
    const FoundFile file = engine.found.record(row);
    const bool received =
        TransferFile(engine, file.Address, file.PageAddress, QLatin1String(PreviewTargetName), file.Size, false)
            .received();
    // The flags are cleared whether or not the transfer succeeded, so the engine is not left
    // marked as downloading.
    view.setPreviewProgress(0);
    engine.flags.PreviewLoading = false;
    engine.flags.IsDownloading = false;

    // The box is asked again because the user may have unticked it during the fetch.
    if (received && view.isChecked(Control::chkPreview)) {
        const QSize pixels = view.showPreviewPicture(PreviewTempFilePath());
        if (pixels.isValid()) {
            // The row is read again instead of reusing file, so only Height and Width are changed
            // on the row as it stands now.
            FoundFile measured = engine.found.record(row);
            measured.Height = QString::number(pixels.height());
            measured.Width = QString::number(pixels.width());
            engine.found.setRecord(row, measured);
        }
    }
    // The temporary file is removed in every case, shown or not.
    QFile::remove(PreviewTempFilePath());
    setLocked(view, false);
}

void showSingleFile(Engine &engine, bool noPreview)
{
    EngineView &view = engine.view();
    for (Control c : FileInfoLabels)
        view.setEnabled(c, true);
    view.setEnabled(Control::chkPreview, true);
    const bool previewOn = view.isChecked(Control::chkPreview);
    if (previewOn)
        view.setPreviewBoxWhite(true);
    view.clearPreviewPicture();

    const int row = currentFoundRow(engine);
    if (row < 0)
        return;
    bool isNumber = false;
    const qint64 bytes = SizeToBytes(engine.found.record(row).Size, &isNumber);
    // A size that is not a number leaves the size label unchanged.
    if (isNumber)
        view.setText(Control::lblFileInfo0, LangText(137) + KiloBytesText(bytes));
    if (previewOn && !noPreview && HasPreview(engine.found.record(row).Address))
        fetchPreview(engine, row);
}
} // namespace

PreviewPlacement FitPreview(QSize box, QSize picture, int progressLabelHeight)
{
    double width = picture.width();
    double height = picture.height();
    // A picture smaller than the box keeps its natural size; it is never enlarged. A zero width or
    // height skips the scaling, which would divide by zero.
    const bool tooLarge = height >= box.height() || width >= box.width();
    if (tooLarge && width > 0 && height > 0) {
        // Example: box 3000x2000, picture 6000x1000: scale min(2, 0.5) = 0.5 gives 3000x500, left
        // 0, top 750 - progressLabelHeight + 30.
        const double scale = std::min(box.height() / height, box.width() / width);
        width = std::nearbyint(width * scale);
        height = std::nearbyint(height * scale);
    }
    PreviewPlacement p;
    p.width = int(width);
    p.height = int(height);
    p.left = std::max(0, int(std::nearbyint(box.width() / 2.0 - width / 2)));
    // The clamp to 0 comes before the lift, so top may end negative.
    p.top = std::max(0, int(std::nearbyint(box.height() / 2.0 - height / 2))) - progressLabelHeight + 30;
    return p;
}

bool HasPreview(const QString &address)
{
    // contains compares exactly, case included.
    static const QStringList extensions = {QStringLiteral(".bmp"), QStringLiteral(".jpg"), QStringLiteral(".jpeg"),
                                           QStringLiteral(".gif"), QStringLiteral(".png"), QStringLiteral(".tif"),
                                           QStringLiteral(".lwf")};
    const std::optional<QString> extension = GetFileExtension(address);
    return extension && extensions.contains(*extension);
}

QString KiloBytesText(qint64 bytes)
{
    // 1024 bytes to the kilobyte: 1536 bytes gives 1.5.
    return RoundedNumberText(double(bytes) / 1024);
}

void ShowFileInfo(Engine &engine, bool noPreview)
{
    if (engine.runs() || engine.found.count() == 0 || Key::Mode.value() == QLatin1String("Easy"))
        return;
    const int selected = engine.found.selectedCount();
    if (selected >= 2)
        showSelectionSize(engine);
    else if (selected == 0)
        showNothingSelected(engine);
    else
        showSingleFile(engine, noPreview);

    // This runs after every display, so height and width are written even for several rows, into
    // labels that are then disabled.
    const int row = currentFoundRow(engine);
    if (row < 0)
        return;
    engine.view().setText(Control::lblFileInfo1, LangText(138) + engine.found.record(row).Height);
    engine.view().setText(Control::lblFileInfo2, LangText(139) + engine.found.record(row).Width);
}

void PreviewCheckClicked(Engine &engine)
{
    EngineView &view = engine.view();
    const bool on = view.isChecked(Control::chkPreview);
    Key::chkPreview.save(on ? 1 : 0);
    if (on) {
        view.setPreviewBoxWhite(true);
        // noPreview is false so that ticking the box fetches the picture at once.
        ShowFileInfo(engine, false);
    } else {
        view.clearPreviewPicture();
        view.setPreviewBoxWhite(false);
    }
}
