#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A test program that links privatedesktop.cpp runs on an X server of its own (Xvfb, started once
// for the process) and a home directory of its own, so that no test sees or touches the user's
// desktop, browser or session files. Without Xvfb, DISPLAY is cleared and there is no display.
bool HasTestDisplay();

// Windows a test makes on that display, through a connection of its own that also receives the
// close requests sent to them. Destroyed with the object.
class TestWindows
{
public:
    struct Options {
        int x = 10, y = 10, width = 400, height = 150;
        bool mapped = true;
        // Decorations switched off through the Motif hints.
        bool undecorated = false;
        bool overrideRedirect = false;
        // The class part of WM_CLASS; none when empty.
        QByteArray className;
        // A child of this window instead of a top-level one.
        unsigned long parent = 0;
        // The caption only as WM_NAME in Latin-1, without _NET_WM_NAME.
        bool legacyName = false;
    };

    TestWindows();
    ~TestWindows();
    TestWindows(const TestWindows &) = delete;
    TestWindows &operator=(const TestWindows &) = delete;

    unsigned long create(const QString &caption, const Options &options);
    unsigned long create(const QString &caption) { return create(caption, Options{}); }
    void raise(unsigned long window);
    // The windows that have been asked to close so far.
    QList<unsigned long> closeRequests();

private:
    struct Connection;
    Connection *m_x;
    QList<unsigned long> m_closeRequests;
};
