#pragma once

#include <QString>
#include <optional>

class Engine;

// The link pass: reads the links of a page and stores those that lead to further pages in column
// CurrentLevel of the level table, each address once over the levels up to it. Finds no files.
void ExtractLinks(Engine &engine, const QString &page, bool isFrame);

// The deepest internal link level of a scan (MaxLevel): 2 in the wizard, otherwise the negated value
// of the scroll bar scrLevel.
int ChosenMaxLevel(Engine &engine);

// The address a link tag stands for, made absolute against its page and completed with "/" after a
// directory or a bare domain; no value when it is dropped (no page, mail address, anchor, or a
// character no address holds). base is the page's base address.
std::optional<QString> LinkTarget(const QString &piece, const QString &page, const QString &base);
// The same for the address a link holds (base already applied).
std::optional<QString> PageTarget(QString value, const QString &page);

// Stores value in the first free cell of column CurrentLevel from row k on, unless an address equal
// to it (every "../" resolved) is already in the table at that level or above. n is the number of
// links on the page: the table has at least that many rows afterwards.
void StoreLink(Engine &engine, const QString &value, int k, int n);
