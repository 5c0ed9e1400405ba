#pragma once

#include <QLabel>

// A label that looks and acts like a link: blue, underlined, a hand pointer, and a click signal.
class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit LinkLabel(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
