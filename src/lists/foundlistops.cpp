/*
 * Removes rows from the found list or empties it, then brings the controls that depend on the list
 * back in step. Both operations end by resetting the three file-info labels and clearing the
 * preview picture. ClearFoundList also zeroes the selected byte total and resets the
 * found-pictures label.
 */
#include "lists/foundlistops.h"

#include "core/langtext.h"
#include "engine/engine.h"
#include "engine/stopreset.h"

namespace {
// The file-info labels at rest: disabled, showing their captions without a value.
void resetFileInfo(Engine &engine)
{
    EngineView &view = engine.view();
    const Control labels[] = {Control::lblFileInfo0, Control::lblFileInfo1, Control::lblFileInfo2};
    for (int i = 0; i < 3; ++i) {
        view.setEnabled(labels[i], false);
        // The captions are LangText 137, 138 and 139, in label order.
        view.setText(labels[i], LangText(137 + i));
    }
}
} // namespace

void RemoveListRows(Engine &engine, int index)
{
    FoundListModel &found = engine.found;
    if (index >= 0) {
        // A given index removes that row whether or not it is selected.
        found.removeRowAt(index);
    } else {
        // Downwards, so the numbers of the rows still to visit stay valid.
        for (int n = found.count() - 1; n >= 0; --n)
            if (found.isSelected(n))
                found.removeRowAt(n);
    }
    resetFileInfo(engine);

    EngineView &view = engine.view();
    const bool empty = found.count() == 0;
    view.setEnabled(Control::cmdGrab, !empty);
    // Clearing stays off while a scan or a download is running.
    view.setEnabled(Control::cmdClearList, !empty && !engine.scan.IsScanning && !engine.flags.IsDownloading);
    view.clearPreviewPicture();
}

void ClearFoundList(Engine &engine)
{
    EngineView &view = engine.view();
    engine.found.clear();
    view.setEnabled(Control::cmdClearList, false);
    view.setEnabled(Control::cmdGrab, false);
    resetFileInfo(engine);
    view.clearPreviewPicture();
    engine.scan.SelectedBytesTotal = 0;
    ResetFoundPicsLabel(engine);
}
