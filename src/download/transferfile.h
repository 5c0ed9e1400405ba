#pragma once

#include <QString>
#include <optional>

class Engine;

// The name under which a preview is fetched into the program's directory.
inline constexpr char PreviewTargetName[] = "tempfile";

// The program's own file that holds a preview while it is shown.
QString PreviewTempFilePath();

// What became of one file.
struct TransferResult {
    enum class Outcome {
        // Received whole and saved (a preview ended early on purpose keeps what it read).
        Saved,
        // Nothing was received and a file of that name exists: it keeps its content.
        Unchanged,
        // No file was made, changed or moved; reason says why.
        Failed,
        // The run was stopped; no file was made, changed or moved.
        Stopped,
    };
    Outcome outcome = Outcome::Failed;
    QString reason;

    bool received() const { return outcome == Outcome::Saved || outcome == Outcome::Unchanged; }
};

// An existing file of the row's directory that the numbering rule moves to another name (full paths).
struct MoveAside {
    QString existing;
    QString aside;
};

// Fetches one found file on inetDL, with pageAddress as the referring page, and saves it as
// targetName in the row's directory, or as the preview file when targetName is PreviewTargetName.
// Drives the progress displays and logs the saved file. expectedSize is what a preview measures its
// progress against; the bytes of a file whose size is unknown are not counted. moveAside moves an
// existing file out of the way, but only once the new file is complete.
TransferResult TransferFile(Engine &engine, const QString &address, const QString &pageAddress,
                            const QString &targetName, const QString &expectedSize, bool sizeUnknown,
                            const std::optional<MoveAside> &moveAside = std::nullopt);
