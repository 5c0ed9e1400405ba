#pragma once

#include <QList>
#include <QStringList>
#include <QString>
#include <QStringView>
#include <initializer_list>

class Engine;

// Plain text tests and steps that the page passes share. Tag searches ignore case.

// The page's text through inetDL, or as the run has read it before (the engine's pages); empty when
// it cannot be read. A start page that cannot be read is reported to the view (fetchFailed).
QString FetchPage(Engine &engine, const QString &page);
// The header of the answer FetchPage took the page's text from.
QString PageHeader(const Engine &engine, const QString &page);
// Pieces of the text split at every tag opening (the text before the first one is piece 0). The
// pieces are views into text: a page of a million tags costs no million strings.
QList<QStringView> SplitAtTag(const QString &text, QLatin1String tagOpening);
bool IsFrameset(const QString &text);
// Starts reading the pages that the file search is going to ask for, ahead of it: those it has not
// searched and the run has not read yet.
void FetchPagesAhead(Engine &engine, const QStringList &pages);

// True when value holds "http://" or "https://" anywhere.
bool HoldsScheme(const QString &value, Qt::CaseSensitivity cs = Qt::CaseInsensitive);
// True when value holds any of the texts (exact case).
bool HoldsAnyOf(const QString &value, std::initializer_list<QLatin1String> texts);
// The characters that no picture or file address may hold.
bool HoldsForbiddenFileCharacter(const QString &value);

// A reference made absolute against its page: kept when it holds a scheme; from the server's root
// when it begins with "/"; otherwise from the page's directory.
QString ResolveOnPage(const QString &value, const QString &page);
