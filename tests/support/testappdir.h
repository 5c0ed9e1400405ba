#pragma once

#include <QHash>
#include <QString>
#include <QTemporaryDir>

// How many lines the tests' language files hold: every text the program shows, and more, so that the
// last text is not the last line.
inline constexpr int TestLanguageLines = 270;

// A private application directory for one test, with a language file whose text k reads "#k"
// unless texts gives it another; for tests that check which text the program shows, or that write
// the log or the temporary file. The previous directory and language come back at its end.
class TestAppDir
{
public:
    explicit TestAppDir(const QHash<int, QString> &texts = {});
    ~TestAppDir();
    TestAppDir(const TestAppDir &) = delete;
    TestAppDir &operator=(const TestAppDir &) = delete;

    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};
