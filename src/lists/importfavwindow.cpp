/*
 * A dialog that lists Internet shortcut files from the favourites folder together with browser
 * bookmarks, and writes the chosen addresses into the address box. fillFavourites fills the list
 * rows and m_favourites side by side, so one row number indexes both; addressOf, rowClicked and
 * importChosen depend on that. A shortcut's address is read from its file only when its row is
 * clicked or imported. applyTexts sets the captions, and event reports activation through
 * activated.
 */
#include "lists/importfavwindow.h"

#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/langtext.h"
#include "engine/engine.h"
#include "lists/bookmarks.h"
#include "lists/favourites.h"
#include "platform/shell.h"

namespace {
// These are the numbers of the texts that applyTexts puts on the title, the instruction label and
// the four buttons.
constexpr int CaptionText = 176;
constexpr int InstructionText = 177;
constexpr int SelectAllText = 178;
constexpr int SelectNoneText = 179;
constexpr int ImportText = 180;
constexpr int CloseText = 181;

template <typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The clicked favourite's address stands in a bordered box.
QFrame *addressBox(QWidget *parent, QLabel *label)
{
    auto *box = new QFrame(parent);
    box->setFrameStyle(QFrame::Box | QFrame::Plain);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(label);
    return box;
}
} // namespace

ImportFavWindow::ImportFavWindow(Engine &engine, QWidget *owner) : QDialog(owner), m_engine(engine)
{
    setObjectName(QStringLiteral("frmImportFav"));
    // The title bar has a close button only, because CustomizeWindowHint drops the default buttons
    // that are not asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_lblFavs = named(new QLabel(this), "lblFavs");
    m_lblFavs->setWordWrap(true);
    m_lstFavs = named(new QListWidget(this), "lstFavs");
    // In MultiSelection a click toggles one row without clearing the others, so several favourites
    // can be picked without modifier keys.
    m_lstFavs->setSelectionMode(QAbstractItemView::MultiSelection);
    m_lstFavs->setMinimumSize(440, 260);
    m_cmdSelAll = named(new QPushButton(this), "cmdSelAll");
    m_cmdSelNone = named(new QPushButton(this), "cmdSelNone");
    m_cmdImportFavs = named(new QPushButton(this), "cmdImportFavs");
    m_cmdClose = named(new QPushButton(this), "cmdClose");
    m_lblActFav = named(new QLabel(QStringLiteral("URL: "), this), "lblActFav");
    // Plain text, so an address holding markup characters is shown as it is.
    m_lblActFav->setTextFormat(Qt::PlainText);

    auto *layout = new QGridLayout(this);
    layout->addWidget(m_lblFavs, 0, 0, 1, 2);
    layout->addWidget(m_lstFavs, 1, 0, 5, 1);
    layout->addWidget(m_cmdSelAll, 1, 1);
    layout->addWidget(m_cmdSelNone, 2, 1);
    layout->addWidget(m_cmdImportFavs, 4, 1);
    layout->addWidget(m_cmdClose, 5, 1, Qt::AlignBottom);
    layout->addWidget(addressBox(this, m_lblActFav), 6, 0, 1, 2);
    // The stretching empty grid row 3 pushes the import and close buttons down, away from the
    // selection buttons.
    layout->setRowStretch(3, 1);

    connect(m_lstFavs, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { rowClicked(m_lstFavs->row(item)); });
    connect(m_cmdSelAll, &QPushButton::clicked, this, &ImportFavWindow::selectAll);
    connect(m_cmdSelNone, &QPushButton::clicked, m_lstFavs, &QListWidget::clearSelection);
    connect(m_cmdImportFavs, &QPushButton::clicked, this, &ImportFavWindow::importChosen);
    connect(m_cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

void ImportFavWindow::applyTexts()
{
    setWindowTitle(RequireLangText(CaptionText));
    m_lblFavs->setText(RequireLangText(InstructionText));
    m_cmdSelAll->setText(RequireLangText(SelectAllText));
    m_cmdSelNone->setText(RequireLangText(SelectNoneText));
    m_cmdImportFavs->setText(RequireLangText(ImportText));
    m_cmdClose->setText(RequireLangText(CloseText));
}

// The shortcut files of the favourites folder and its sub-folders, then the browsers' bookmarks.
void ImportFavWindow::fillFavourites()
{
    m_lstFavs->clear();
    m_favourites.clear();
    const QString folder = GetSpecialFolderPath(FavoritesFolderNumber);
    QList<FileEntry> entries;
    if (!folder.isEmpty())
        FindFiles(folder, true, QStringLiteral("*.url"), entries);
    QStringList rows;
    for (const FileEntry &e : entries) {
        // Shortcuts keep their file path and an empty address, while bookmarks keep their address
        // and no file; addressOf tells them apart that way.
        m_favourites.append({e.Path + e.Name, {}});
        rows.append(OnlyFolderName(e.Path, folder) + e.Name);
    }
    for (const Bookmark &b : BrowserBookmarks(QDir::homePath())) {
        m_favourites.append({{}, b.address});
        rows.append(b.row);
    }
    m_lstFavs->addItems(rows);
    // The tooltip repeats the row text, so a long folder path can be read in full.
    for (int i = 0; i < m_lstFavs->count(); ++i)
        m_lstFavs->item(i)->setToolTip(rows.at(i));
}

QString ImportFavWindow::addressOf(int row) const
{
    // row must be a valid index into m_favourites; rowClicked checks this before calling.
    const Favourite &f = m_favourites.at(row);
    return f.shortcutFile.isEmpty() ? f.address : ShortcutAddress(f.shortcutFile);
}

void ImportFavWindow::rowClicked(int row)
{
    if (row >= 0 && row < m_favourites.size())
        m_lblActFav->setText(QStringLiteral("URL: ") + addressOf(row));
}

void ImportFavWindow::selectAll()
{
    setEnabled(false);
    m_lstFavs->selectAll();
    setEnabled(true);
}

// A shortcut without an address adds an empty one, so the text then holds ";;".
void ImportFavWindow::importChosen()
{
    QString text;
    for (int row = 0; row < m_lstFavs->count(); ++row)
        if (m_lstFavs->item(row)->isSelected())
            text += addressOf(row) + u';';
    if (!text.isEmpty()) {
        // Drops the final ";": selected rows "a" and "b" give "a;b;" and then "a;b". With nothing
        // selected the address box keeps its text, yet the dialog is still accepted.
        text.chop(1);
        m_engine.view().setText(Control::txtURL, text);
    }
    accept();
}

bool ImportFavWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        emit activated();
    // Passing the event on keeps the dialog's own handling after activated has been emitted.
    return QDialog::event(event);
}
