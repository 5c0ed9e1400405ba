#pragma once

#include <QDialog>
#include <QList>

class Engine;
class QLabel;
class QListWidget;
class QPushButton;

// frmImportFav: lists every Internet shortcut file below the user's favourites folder, then the
// bookmarks of the user's browsers, and puts the addresses of the chosen rows into the address box.
class ImportFavWindow : public QDialog
{
    Q_OBJECT
public:
    ImportFavWindow(Engine &engine, QWidget *owner);

    // Puts the language texts into the controls; raises LanguageError for a text the file lacks.
    void applyTexts();
    // Lists the favourites anew.
    void fillFavourites();

signals:
    // The window became the active window.
    void activated();

protected:
    bool event(QEvent *event) override;

private:
    // One row of lstFavs: a shortcut file, or a bookmark with its address.
    struct Favourite {
        QString shortcutFile;
        QString address;
    };
    QString addressOf(int row) const;
    void rowClicked(int row);
    void selectAll();
    void importChosen();

    Engine &m_engine;
    QList<Favourite> m_favourites;
    QLabel *m_lblFavs, *m_lblActFav;
    QListWidget *m_lstFavs;
    QPushButton *m_cmdSelAll, *m_cmdSelNone, *m_cmdImportFavs, *m_cmdClose;
};
