#pragma once

class Engine;

// Operations on the found list that several subsystems share.

// Removes row index with its record, or every selected row for -1, and resets the file-info display.
void RemoveListRows(Engine &engine, int index);
// Empties the found list (the "Liste leeren" button).
void ClearFoundList(Engine &engine);
