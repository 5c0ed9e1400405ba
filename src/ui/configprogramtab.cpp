// The "Programmablauf" tab of the settings dialog: start-up and address switches, look, background.
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/configcontrols.h"
#include "widgets/namedwidget.h"
#include "widgets/objecttext.h"

namespace {
void miscFrame(ConfigControls &c, QWidget *page)
{
    // The index picks the fraConfig slot that stores this group box; this tab fills slots 8, 6 and
    // 2.
    QGroupBox *box = AddConfigFrame(c, page, 8);
    auto *layout = new QVBoxLayout(box);
    c.chkRunWizard = MakeNamed<QCheckBox>(box, QStringLiteral("chkRunWizard"));
    c.chkDontSaveURLs = MakeNamed<QCheckBox>(box, QStringLiteral("chkDontSaveURLs"));
    layout->addWidget(c.chkRunWizard);
    layout->addWidget(c.chkDontSaveURLs);
}

void lookFrame(ConfigControls &c, QWidget *page)
{
    QGroupBox *box = AddConfigFrame(c, page, 6);
    auto *layout = new QVBoxLayout(box);
    // Two view options; configstore saves the index of the checked one under Key::View.
    for (int i = 0; i < 2; ++i) {
        c.optView[i] = MakeNamed<QRadioButton>(box, IndexedName("optView", i));
        layout->addWidget(c.optView[i]);
    }
}

// The options on the left, the preview of the chosen background on the right.
void backgroundFrame(ConfigControls &c, QWidget *page)
{
    QGroupBox *box = AddConfigFrame(c, page, 2);
    auto *layout = new QGridLayout(box);
    // Option i goes in row i+1 of column 0, leaving row 0 of column 1 free for the preview
    // caption.
    for (int i = 0; i < 3; ++i) {
        c.optBG[i] = MakeNamed<QRadioButton>(box, IndexedName("optBG", i));
        layout->addWidget(c.optBG[i], i + 1, 0);
    }
    c.lblPreview = MakeNamed<QLabel>(box, QStringLiteral("lblPreview"));
    c.picPreview = MakeNamed<QFrame>(box, QStringLiteral("picPreview"));
    // The picture label sits 2 pixels in from each edge (116x68 inside 120x72), so the frame's
    // filled background shows as a thin border.
    c.picPreview->setFixedSize(120, 72);
    c.picPreview->setAutoFillBackground(true);
    c.picPrevPic = MakeNamed<QLabel>(c.picPreview, QStringLiteral("picPrevPic"));
    c.picPrevPic->setGeometry(2, 2, 116, 68);
    // Any image set on the label is stretched to the full 116x68.
    c.picPrevPic->setScaledContents(true);
    layout->addWidget(c.lblPreview, 0, 1);
    // The preview spans rows 1 to 3, level with the three options.
    layout->addWidget(c.picPreview, 1, 1, 3, 1);
    // Column 0 takes the spare width, so the preview column keeps its fixed size.
    layout->setColumnStretch(0, 1);
}
} // namespace

void CreateProgramTab(ConfigControls &c)
{
    // The frames stack top to bottom in call order. FinishConfigPage must come last so its stretch
    // sits below them.
    QWidget *page = NewConfigPage(c);
    miscFrame(c, page);
    lookFrame(c, page);
    backgroundFrame(c, page);
    FinishConfigPage(page);
}
