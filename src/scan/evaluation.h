#pragma once

#include <QList>
#include <QString>

class Engine;

// Takes one candidate file that a page pass found. Duplicates, files of other servers (with the
// same-server rule), files the user's filters or the active file type do not allow are rejected
// without any change. An accepted file becomes a selected row of the found list and its record; its
// size is probed, and the row is removed again when the answer fails the size filters or reports an
// error status. The counters and labels follow; with direct download the file is loaded at once.
// typeKnown skips the file-type test for a file whose type the server has already named.
void EvaluateFoundFile(Engine &engine, const QString &address, const QString &page, const QString &height,
                       const QString &width, bool typeKnown = false);

// A file a page pass is going to hand to EvaluateFoundFile.
struct Candidate {
    QString address;
    QString height;
    QString width;
};

// True while found files get their sizes probed: probes are on, or the wizard runs.
bool ProbesSizes(const Engine &engine);
// True when the scan starts requests ahead of its files: their probes, or their downloads.
bool PlansRequestsAhead(Engine &engine);

// Starts the size probes of the candidates that EvaluateFoundFile would probe, ahead of it, from
// page; candidates it would reject are left out.
void ProbeAhead(Engine &engine, const QList<Candidate> &candidates, const QString &page);

// Evaluates the candidates of one page in turn, their probes planned ahead, until the scan stops.
void EvaluateFoundFiles(Engine &engine, const QList<Candidate> &candidates, const QString &page);
