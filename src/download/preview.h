#pragma once

#include <QSize>
#include <QString>
#include <QtGlobal>

class Engine;

// Where the preview picture sits inside the preview box, in twips.
struct PreviewPlacement {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    bool operator==(const PreviewPlacement &) const = default;
};

// Fits a picture of its natural size into the box, keeping its proportions when it is as high or
// as wide as the box or larger, centred and lifted by the height of the preview's progress bar
// (progressLabelHeight) less 30 twips. Every size in twips.
PreviewPlacement FitPreview(QSize box, QSize picture, int progressLabelHeight);

// True for the file types that get a preview.
bool HasPreview(const QString &address);
// bytes as kilobytes, rounded to two decimals (halves to the even digit), with the user's decimal
// separator.
QString KiloBytesText(qint64 bytes);

// Shows size, height and width of the selection in the file-info labels and, with chkPreview ticked
// and exactly one row selected, fetches that file and shows it in the preview box (unless noPreview).
// Only in the advanced mode and while nothing else runs.
void ShowFileInfo(Engine &engine, bool noPreview);
// The chkPreview check box changed: stores it, and shows or empties the preview.
void PreviewCheckClicked(Engine &engine);
