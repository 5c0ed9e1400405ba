#pragma once

#include <functional>

class QDialog;

// Every modal window of the program's own (settings, add-format, favourites) is shown through
// ShowModal, so that tests answer it through an installed runner instead of blocking on it.
using ModalRunner = std::function<int(QDialog &)>;

// Installs the runner; an empty one restores the real modal loop.
void SetModalRunner(ModalRunner runner);
// Shows the window modally and gives its result (QDialog::Accepted or Rejected).
int ShowModal(QDialog &dialog);
