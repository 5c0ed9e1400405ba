#pragma once

#include <QString>

class Engine;

// The two page passes that find candidate files and hand them to EvaluateFoundFile. Each reads a
// page once per start address; a frameset page has its frames visited instead (not when the page
// is itself a frame, isFrame).

// Picture tags ("<img", or "<image" on pages without "<img") with their height and width.
void ExtractPageFiles(Engine &engine, const QString &page, bool isFrame);
// Link tags ("<a") that point at a file of the active file type.
void ExtractLinkedFiles(Engine &engine, const QString &page, bool isFrame);
