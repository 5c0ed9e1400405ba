#pragma once

#include <array>

class LinkLabel;
class QDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The download wizard's controls by their window names: the step column on dark blue, the heading
// on a white band, one white panel per step at the same place, and the buttons below.
struct WizardControls {
    std::array<QLabel *, 3> lblSteps;
    // (0) the heading, (1) and (4) step 1's prompts, (2) step 2's text, (3) step 3's text.
    std::array<QLabel *, 5> lblMain;
    std::array<QFrame *, 3> fraMain;
    QLineEdit *txtURL, *txtDir;
    LinkLabel *lblDir;
    // (0) the running search text, (1) the count of files found, (2) the end of the search.
    std::array<QLabel *, 3> lblSearching;
    // Marks where the progress bar stands; never shown itself.
    QLabel *lblProgBarPos;
    QPushButton *cmdDownload, *cmdPrevious, *cmdNext, *cmdCancel;
};

// Creates and places the controls in wizard, with their designed states, and gives the window its size.
WizardControls CreateWizardControls(QDialog *wizard);
