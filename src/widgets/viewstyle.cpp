/*
 * Gives a fixed list of controls, found by window and control object name, the 3D look when the
 * stored View is 1 and the flat look otherwise, resizes some to View-dependent heights and sets
 * the backgrounds of the scan state and preview. Controls whose window is not open are skipped, so
 * callers run it again later, as the main window does on each activation.
 */
#include "widgets/viewstyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QLineEdit>

#include "core/settingkeys.h"
#include "widgets/twips.h"

namespace {
// The controls that take the look, by window and control name.
struct Styled {
    const char *window;
    const char *control;
};

constexpr Styled StyledControls[] = {
    {"frmMain", "txtURL"},
    {"frmMain", "txtLevel"},
    {"frmMain", "lblScanState"},
    {"frmMain", "lstFoundURLs"},
    {"frmMain", "picPreview"},
    {"frmConfig", "txtDir"},
    {"frmConfig", "txtFilter"},
    {"frmConfig", "txtFilterH"},
    {"frmConfig", "txtFilterW"},
    {"frmConfig", "txtFilterMin"},
    {"frmConfig", "txtFilterMax"},
    {"frmConfig", "picPreview"},
    {"frmExchange", "txtSubmitURL"},
    {"frmExchange", "txtSubmitURLDesc"},
    {"frmExchange", "lstExchange"},
    {"frmView", "flbPics"},
    {"frmAddFormat", "txtNewFormat"},
    {"frmWildcards", "txtWildcard(0)"},
    {"frmWildcards", "txtWildcard(1)"},
    {"frmWildcards", "txtWildcard(2)"},
    {"frmWildcards", "txtWildcard(3)"},
};

// Heights in twips: base + perView * View.
struct LookHeight {
    const char *window;
    const char *control;
    int base, perView;
};

constexpr LookHeight LookHeights[] = {
    {"frmMain", "lstFoundURLs", 2400, 0},
    {"frmMain", "picPreview", 1320, 30},
    {"frmExchange", "lstExchange", 1230, 60},
    {"frmView", "flbPics", 5100, 60},
};

// Searches only top-level windows with the given name and gives the first match; nullptr when the
// window is not open or the control is missing or of another type.
template <typename W = QWidget> W *find(const char *window, const char *control)
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String(window))
            if (W *w = top->findChild<W *>(QLatin1String(control)))
                return w;
    return nullptr;
}

void giveLook(QWidget *w, bool threeD)
{
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        // A style sheet replaces the palette, so it carries the box's own background along: that of an
        // enabled box, also when the box is disabled just now (an inactive tab).
        const QString background = edit->palette().color(QPalette::Active, QPalette::Base).name();
        const QString flat = QStringLiteral("border: 1px solid #808080; padding: 1px;");
        edit->setStyleSheet(
            QStringLiteral("QLineEdit { background: %1; %2 }").arg(background, threeD ? QString() : flat));
    } else if (auto *frame = qobject_cast<QFrame *>(w)) {
        // 3D gives a sunken 2 px panel, flat a plain 1 px box.
        frame->setFrameStyle(threeD ? QFrame::Panel | QFrame::Sunken : QFrame::Box | QFrame::Plain);
        frame->setLineWidth(threeD ? 2 : 1);
    }
}

void setBackground(QWidget *w, const QColor &color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
}
} // namespace

QColor InactiveBorderColor()
{
    return QApplication::palette().color(QPalette::Inactive, QPalette::Window);
}

void ApplyViewStyle()
{
    bool ok = false;
    // View must parse and equal 1: "1" gives 1, while "2" or a non-number gives 0.
    const int view = Key::View.intValue(&ok) == 1 && ok ? 1 : 0;
    for (const Styled &s : StyledControls)
        if (QWidget *w = find(s.window, s.control))
            giveLook(w, view == 1);
    for (const LookHeight &h : LookHeights)
        if (QWidget *w = find(h.window, h.control))
            w->resize(w->width(), TwipsToPixels(h.base + h.perView * view));
    if (QWidget *state = find("frmMain", "lblScanState"))
        setBackground(state, Qt::white);
    if (QWidget *preview = find("frmMain", "picPreview")) {
        auto *check = find<QAbstractButton>("frmMain", "chkPreview");
        // A missing preview check box counts as unchecked, giving the inactive window colour.
        SetPreviewBackground(preview, check && check->isChecked());
    }
}

void SetPreviewBackground(QWidget *preview, bool white)
{
    setBackground(preview, white ? QColor(Qt::white) : InactiveBorderColor());
}
