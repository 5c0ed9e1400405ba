#include "platform/qtdialogservice.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/filedialog.h"
#include "platform/folderdialog.h"

namespace {
QWidget *ownerWindow(QObject *owner)
{
    auto *widget = qobject_cast<QWidget *>(owner);
    return widget ? widget->window() : QApplication::activeWindow();
}

// Stands the window in the middle of the screen, its size unchanged.
void centreOnScreen(QWidget *window)
{
    window->adjustSize();
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    QRect r = window->frameGeometry();
    r.moveCenter(screen->geometry().center());
    window->move(r.topLeft());
}

// The detail columns (size, type, date) show their whole texts; the name column takes the rest.
void showWholeColumns(QFileDialog &dialog)
{
    for (QTreeView *view : dialog.findChildren<QTreeView *>()) {
        QHeaderView *header = view->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
}

// "Textdateien (*.txt)" with pattern "*.txt" stays as it is; a description without its pattern
// gets it in brackets, the way the dialog reads its filters.
QString nameFilter(const QString &description, const QString &pattern)
{
    QString patterns = pattern;
    patterns.replace(u';', u' ');
    if (description.endsWith(QLatin1Char('(') + pattern + QLatin1Char(')')) ||
        description.endsWith(QLatin1Char('(') + patterns + QLatin1Char(')')))
        return description;
    return description + QLatin1String(" (") + patterns + u')';
}

void setFilters(QFileDialog &dialog, const FileDialogRequest &r)
{
    QStringList filters;
    for (const auto &[description, pattern] : r.filters)
        filters.append(nameFilter(description, pattern));
    if (filters.isEmpty())
        return;
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.value(r.filterIndex - 1, filters.first()));
}

QFileDialog::FileMode fileMode(const FileDialogRequest &r)
{
    if (r.save)
        return QFileDialog::AnyFile;
    if (r.options & clsGSFileDialog::AllowMultiselect)
        return QFileDialog::ExistingFiles;
    return r.options & clsGSFileDialog::FileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile;
}

// The folder tree with its title above it: Qt's file dialog, in directory mode, inside a window
// that holds the title. A folder outside ValidFolder cannot be taken.
class FolderBrowser : public QFileDialog
{
public:
    FolderBrowser(QWidget *parent, const FolderRequest &r) : QFileDialog(parent), m_validFolder(r.validFolder)
    {
        setWindowFlags(Qt::Widget);
        setOption(QFileDialog::DontUseNativeDialog);
        setOption(QFileDialog::ShowDirsOnly);
        setOption(QFileDialog::ReadOnly, !r.newFolders);
        setFileMode(QFileDialog::Directory);
        showWholeColumns(*this);
        if (!r.defaultPath.isEmpty())
            setDirectory(r.defaultPath);
    }

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        if (!chosen.isEmpty() && MatchesValidFolder(chosen.first(), m_validFolder))
            QFileDialog::accept();
    }

private:
    QString m_validFolder;
};
} // namespace

QtDialogService::QtDialogService()
{
    SetDialogService(this);
}

QtDialogService::~QtDialogService()
{
    SetDialogService(nullptr);
}

FileDialogAnswer QtDialogService::showFileDialog(const FileDialogRequest &r)
{
    QFileDialog dialog(ownerWindow(r.owner), r.title, r.initDir);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(fileMode(r));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(r.options & clsGSFileDialog::OverwritePrompt));
    dialog.setOption(QFileDialog::DontResolveSymlinks, r.options & clsGSFileDialog::NoDereferenceLinks);
    dialog.setDefaultSuffix(r.defaultExt);
    setFilters(dialog, r);
    if (!r.fileName.isEmpty())
        dialog.selectFile(r.fileName);
    showWholeColumns(dialog);
    centreOnScreen(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return {dialog.selectedFiles()};
}

QString QtDialogService::browseForFolder(const FolderRequest &r)
{
    QDialog window(ownerWindow(r.owner));
    window.setObjectName(QStringLiteral("shFolder"));
    window.setWindowTitle(r.caption);
    auto *layout = new QVBoxLayout(&window);
    auto *title = new QLabel(r.title, &window);
    title->setWordWrap(true);
    layout->addWidget(title);
    auto *browser = new FolderBrowser(&window, r);
    layout->addWidget(browser);
    QObject::connect(browser, &QFileDialog::finished, &window, &QDialog::done);
    centreOnScreen(&window);
    if (window.exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = browser->selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

void QtDialogService::openDocument(const QString &target)
{
    QUrl url(target);
    // A path has no scheme of its own ("/home/..."), a web or mail address has one.
    if (url.scheme().isEmpty())
        url = QUrl::fromLocalFile(target);
    QDesktopServices::openUrl(url);
}
