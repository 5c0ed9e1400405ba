#include "ui/maincontrols.h"

#include <QCheckBox>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <limits>

#include "core/appdir.h"
#include "widgets/accessiblenames.h"
#include "widgets/fittinglabel.h"
#include "ui/foundlistview.h"
#include "widgets/objecttext.h"
#include "widgets/viewstyle.h"

namespace {
// The screen-reader names of the two inputs that have no label of their own.
constexpr int AddressBoxNameText = 261;
constexpr int FoundListNameText = 262;

template <typename W> W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

template <typename W> W *make(QWidget *parent, const char *name, const QString &caption = {})
{
    W *widget = named(new W(parent), QLatin1String(name));
    SetObjectText(widget, caption);
    return widget;
}

QString iconPath(const char *file)
{
    return ApplicationDirectory() + QLatin1String("/icons/") + QLatin1String(file);
}

void setColors(QWidget *w, const QColor &background, const QColor &text = {})
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::Base, background);
    if (text.isValid())
        p.setColor(QPalette::WindowText, text);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QPushButton *pictureButton(QWidget *parent, const char *name, const QString &caption, const char *picture)
{
    auto *button = make<QPushButton>(parent, name, caption);
    button->setIcon(QIcon(iconPath(picture)));
    button->setIconSize(QSize(24, 24));
    return button;
}

// A progress bar's marker: its colours become the bar's colours.
QLabel *barMarker(QWidget *parent, const QString &name)
{
    auto *label = named(new QLabel(parent), name);
    setColors(label, QColor(0xE0, 0xE0, 0xE0), QColor(0x00, 0x00, 0x80));
    label->hide();
    return label;
}

// The drawn areas behind the controls: two frames, a line inside each.
void createFrames(QWidget *client)
{
    for (int i = 0; i < 2; ++i) {
        auto *frame = named(new QFrame(client), IndexedName("shpFrame", i));
        frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        auto *line = named(new QFrame(client), IndexedName("linSeparator", i));
        line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
        line->lower();
        frame->lower();
    }
}

void createScanControls(MainControls &c, QWidget *client)
{
    c.txtURL = make<QLineEdit>(client, "txtURL");
    // The box takes every list the program puts into it (a generated or imported one), not just the
    // 32,767 characters of a line box, which would cut the list inside an address.
    c.txtURL->setMaxLength(std::numeric_limits<int>::max());
    c.cmdGrabURL = make<QPushButton>(client, "cmdGrabURL", QStringLiteral("Adresse auslesen"));
    c.lblLevel = make<QLabel>(client, "lblLevel", QStringLiteral("Linkebene:"));
    c.lblLevel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    c.txtLevel = make<QLineEdit>(client, "txtLevel", QStringLiteral("0"));
    c.txtLevel->setReadOnly(true);
    c.txtLevel->setAlignment(Qt::AlignCenter);
    setColors(c.txtLevel, QColor(0xEA, 0xEA, 0xEA));
    c.scrLevel = named(new QScrollBar(Qt::Vertical, client), QStringLiteral("scrLevel"));
    c.scrLevel->setRange(-50, -1);
    c.scrLevel->setPageStep(1);
    c.scrLevel->setValue(-1);
    // The level's arrows are reached with the Tab key and moved with the arrow keys.
    c.scrLevel->setFocusPolicy(Qt::StrongFocus);
    NameByText(c.txtURL, AddressBoxNameText);
    NameAfterLabel(c.txtLevel, c.lblLevel);
    NameAfterLabel(c.scrLevel, c.lblLevel);
    c.chkDirectDownload =
        make<QCheckBox>(client, "chkDirectDownload", QStringLiteral("Gefundene Dateien direkt downloaden"));
    c.chkLevelOnly = make<QCheckBox>(client, "chkLevelOnly", QStringLiteral("Nur auf dieser Ebene scannen"));
    // Link level 0 as designed: nothing below the start page to restrict to.
    c.chkLevelOnly->setEnabled(false);
    c.chkServerOnly = make<QCheckBox>(client, "chkServerOnly", QStringLiteral("Nur auf diesem Server scannen"));
    c.cmdScan = pictureButton(client, "cmdScan", QStringLiteral("Durchsuchen"), "scan.png");
    c.cmdScan->setDefault(true);
    c.lblScanState = make<QLabel>(client, "lblScanState");
    c.lblScanState->setAlignment(Qt::AlignCenter);
    setColors(c.lblScanState, Qt::white);
    c.lblFoundPics = make<QLabel>(client, "lblFoundPics", QStringLiteral("0 Bilddatei(en) gefunden (0 MB)"));
    c.lblFoundPics->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void createPreviewColumn(MainControls &c, QWidget *client)
{
    c.chkPreview = make<QCheckBox>(client, "chkPreview", QStringLiteral("Vorschau:"));
    c.picPreview = make<QFrame>(client, "picPreview");
    setColors(c.picPreview, InactiveBorderColor());
    c.imgPreview = make<QLabel>(c.picPreview, "imgPreview");
    // Placed and sized for each picture, which it stretches to its own size.
    c.imgPreview->setScaledContents(true);
    c.lblProgBarPos2 = barMarker(c.picPreview, IndexedName("lblProgBarPos", 2));
    const char *info[] = {"KBytes: N/A", "Höhe:", "Breite:"};
    for (int i = 0; i < 3; ++i) {
        // A size or a value from a page can be of any length: the label shrinks it to fit.
        c.lblFileInfo[i] = named(new FittingLabel(QString::fromUtf8(info[i]), client), IndexedName("lblFileInfo", i));
        c.lblFileInfo[i]->setEnabled(false);
    }
}

void createDownloadControls(MainControls &c, QWidget *client, Engine &engine)
{
    // Created after the preview column, so that the wide list of the easy layout lies over it.
    c.lstFoundURLs = new FoundListView(engine, client);
    NameByText(c.lstFoundURLs, FoundListNameText);
    c.cmdClearList = make<QPushButton>(client, "cmdClearList", QStringLiteral("Liste leeren"));
    c.cmdClearList->setEnabled(false);
    c.chkClearList = make<QCheckBox>(client, "chkClearList", QStringLiteral("Geladene Einträge entfernen"));
    c.chkClearList->hide();
    const char *display[] = {"Adressen anzeigen", "Nur Dateinamen anzeigen"};
    for (int i = 0; i < 2; ++i)
        c.optListDisplay[i] =
            named(new QRadioButton(QString::fromUtf8(display[i]), client), IndexedName("optListDisplay", i));
    c.optListDisplay[0]->setChecked(true);
    c.cmdGrab = pictureButton(client, "cmdGrab", QStringLiteral("Download"), "download.png");
    c.cmdGrab->setEnabled(false);
    c.lblProgBarPos0 = barMarker(client, IndexedName("lblProgBarPos", 0));
    c.lblDownloadedPics = make<QLabel>(client, "lblDownloadedPics", QStringLiteral("0 von 0 Bilddatei(en) geladen"));
    c.lblDownloadedPics->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void createHiddenHelpers(MainControls &c, QWidget *client)
{
    c.tmrPopUp = named(new QTimer(client), QStringLiteral("tmrPopUp"));
    c.tmrPopUp->setInterval(1000);
    c.txtActURL = make<QLineEdit>(client, "txtActURL");
    c.picPreviewM = make<QLabel>(client, "picPreviewM");
    c.flbLanguage = make<QListWidget>(client, "flbLanguage");
    c.picBG = make<QLabel>(client, "picBG");
    c.picBG->setPixmap(QPixmap(iconPath("background.png")));
    for (QWidget *hidden : std::initializer_list<QWidget *>{c.txtActURL, c.picPreviewM, c.flbLanguage, c.picBG})
        hidden->hide();
}
} // namespace

MainControls CreateMainControls(QWidget *client, Engine &engine)
{
    MainControls c{};
    createFrames(client);
    createScanControls(c, client);
    createPreviewColumn(c, client);
    createDownloadControls(c, client, engine);
    createHiddenHelpers(c, client);
    return c;
}
