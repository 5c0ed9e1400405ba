#pragma once

#include <QPixmap>
#include <QWidget>

// The main window's client area: holds the controls and paints the background that setting BG
// chooses behind them.
class MainWindow;

class MainBackground : public QWidget
{
    Q_OBJECT
public:
    // Designed: the highlight-text colour the window was designed with.
    enum class Kind { Designed, Picture, White, ButtonFace };

    explicit MainBackground(QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    // The picture is drawn over the designed colour, stretched to the area; a null picture shows
    // the colour alone.
    void setKind(Kind kind, const QPixmap &picture = {});

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind = Kind::Designed;
    QPixmap m_picture;
};

// Shows setting BG's background in the main window: 0 the built-in picture, 1 white, 2 the
// button-face colour; any other value leaves the window as it is.
void ShowBackgroundSetting(MainWindow &window, int bg);
