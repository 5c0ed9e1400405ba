#pragma once

#include <QString>

// True when dir exists, or the user agreed to create it (text 106, Yes/No/Cancel) and it now
// exists. A creation that failed is reported with text 107 and the warning icon.
bool ConfirmDirectory(const QString &dir);
