#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QProgressBar>

class QLabel;
class QWidget;

// A progress bar shown as a child of a container window: filled to (Value - Min) / (Max - Min) of
// its length. A value outside the range changes nothing, and so does every property before the
// bar exists. The main window owns two (ProgressBar, ProgressBar3), the wizard one.
class clsProgressBar : public QObject
{
    Q_OBJECT
public:
    explicit clsProgressBar(QObject *parent = nullptr);
    ~clsProgressBar() override;

    // Creates the bar at a pixel rectangle of container; reports Error when it cannot.
    bool CreateProgressBar(QWidget *container, int x, int y, int width, int height, int min, int max, int value);

    int Value() const;
    void setValue(int value);
    QColor BarColor() const { return m_barColor; }
    void setBarColor(const QColor &color);
    QColor BackColor() const { return m_backColor; }
    void setBackColor(const QColor &color);
    // Smooth fills continuously; otherwise the bar fills in blocks.
    bool SmoothScrolling() const { return m_smooth; }
    void setSmoothScrolling(bool smooth);
    bool Vertical() const { return m_vertical; }
    void setVertical(bool vertical);

    QProgressBar *bar() const { return m_bar; }

signals:
    void Error(const QString &description);

private:
    void restyle();

    QPointer<QProgressBar> m_bar;
    QColor m_barColor{0, 0, 128};
    QColor m_backColor{0xE0, 0xE0, 0xE0};
    bool m_smooth = false;
    bool m_vertical = false;
};

// Creates bar over its hidden marker label, in the label's container: range 0 to 100, value 0,
// smooth, horizontal, in the label's background and text colours.
void CreateBarAtMarker(clsProgressBar &bar, QLabel *marker);
