/*
 * Reads a page with the gumbo HTML5 parser, walks its tree once to gather raw picture addresses,
 * with an img's height and width, and link targets, then resolves them against the page address
 * and the first base element. Resolution drops fragments, addresses that are not http or https or
 * have no host, and any holding "*", and keeps one of each address per list.
 * LargestSrcsetCandidate and PictureTypeOfAnswer are also offered on their own, for srcset values
 * and answer headers.
 */
#include "scan/modernpage.h"

#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <gumbo.h>
#include <vector>

namespace {
using L = QLatin1String;

constexpr const char *LazyAttributes[] = {"data-src",  "data-original", "data-lazy-src", "data-lazy",
                                          "data-full", "data-large"};

QString attribute(const GumboElement &element, const char *name)
{
    const GumboAttribute *a = gumbo_get_attribute(&element.attributes, name);
    // A missing attribute gives an empty text, which picture() drops.
    return a ? QString::fromUtf8(a->value).trimmed() : QString();
}

bool attributeIs(const GumboElement &element, const char *name, QLatin1String value)
{
    // The whole value must match: a rel of "image_src icon" does not count.
    return attribute(element, name).compare(value, Qt::CaseInsensitive) == 0;
}

// The parser predates <picture> and knows it only by the name it was written with.
bool isPicture(const GumboNode *node)
{
    if (!node || node->type != GUMBO_NODE_ELEMENT || node->v.element.tag != GUMBO_TAG_UNKNOWN)
        return false;
    GumboStringPiece name = node->v.element.original_tag;
    // The parser strips the brackets and attributes from the original text, leaving the bare tag
    // name.
    gumbo_tag_from_original_text(&name);
    return QLatin1String(name.data, qsizetype(name.length)).compare(L("picture"), Qt::CaseInsensitive) == 0;
}

// Raw values in document order; resolved once the whole page (and so its base) is known.
struct Collector {
    QList<ModernCandidate> pictures;
    QStringList links;
    QString base;

    void picture(const QString &value, const QString &height = {}, const QString &width = {})
    {
        if (!value.isEmpty())
            pictures.append({value, height, width});
    }

    void cssUrls(const QString &css)
    {
        // Group 1 is an optional quote that \1 requires again at the end; group 2 is the address,
        // so url( "a.png" ) gives a.png.
        static const QRegularExpression url(QStringLiteral(R"(url\(\s*(['"]?)([^'")]*)\1\s*\))"),
                                            QRegularExpression::CaseInsensitiveOption);
        for (const QRegularExpressionMatch &m : url.globalMatch(css))
            picture(m.captured(2).trimmed());
    }

    void element(const GumboNode &node, const GumboNode *parent)
    {
        const GumboElement &e = node.v.element;
        switch (e.tag) {
        case GUMBO_TAG_BASE:
            // Only the first base element counts.
            if (base.isEmpty())
                base = attribute(e, "href");
            break;
        case GUMBO_TAG_IMG:
            picture(attribute(e, "src"), attribute(e, "height"), attribute(e, "width"));
            // The srcset candidate is added without the tag's height and width.
            picture(LargestSrcsetCandidate(attribute(e, "srcset")));
            break;
        case GUMBO_TAG_SOURCE:
            // A source outside a picture element, such as in a video, is skipped.
            if (isPicture(parent))
                picture(LargestSrcsetCandidate(attribute(e, "srcset")));
            break;
        case GUMBO_TAG_META:
            if (attributeIs(e, "property", L("og:image")) || attributeIs(e, "name", L("twitter:image")))
                picture(attribute(e, "content"));
            break;
        case GUMBO_TAG_LINK:
            if (attributeIs(e, "rel", L("image_src")))
                picture(attribute(e, "href"));
            break;
        case GUMBO_TAG_VIDEO:
            picture(attribute(e, "poster"));
            break;
        case GUMBO_TAG_INPUT:
            if (attributeIs(e, "type", L("image")))
                picture(attribute(e, "src"));
            break;
        case GUMBO_TAG_A:
        case GUMBO_TAG_AREA:
            if (const QString href = attribute(e, "href"); !href.isEmpty())
                links.append(href);
            break;
        default:
            break;
        }
        // Lazy-loading attributes, data-srcset and inline style count on every element, whatever
        // its tag.
        for (const char *name : LazyAttributes)
            picture(attribute(e, name));
        picture(LargestSrcsetCandidate(attribute(e, "data-srcset")));
        cssUrls(attribute(e, "style"));
    }

    // Iterative, so that no page can exhaust the stack however deeply it nests.
    void walk(const GumboNode *root)
    {
        // Each node is paired with its parent, which the source check needs.
        std::vector<std::pair<const GumboNode *, const GumboNode *>> stack{{root, nullptr}};
        while (!stack.empty()) {
            const auto [node, parent] = stack.back();
            stack.pop_back();
            if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE)
                continue;
            element(*node, parent);
            const GumboVector &children = node->v.element.children;
            // Children are pushed last to first so that they are popped in document order, which
            // keeps the lists in that order and makes the first base the one earliest in the page.
            for (unsigned i = children.length; i-- > 0;) {
                const auto *child = static_cast<const GumboNode *>(children.data[i]);
                // Style text is scanned for url() rather than walked.
                if (node->v.element.tag == GUMBO_TAG_STYLE && child->type == GUMBO_NODE_TEXT)
                    cssUrls(QString::fromUtf8(child->v.text.text));
                else
                    stack.emplace_back(child, node);
            }
        }
    }
};

// The absolute http(s) address of value, without its fragment; empty when it has none.
QString resolve(const QUrl &base, const QString &value)
{
    QUrl url = base.resolved(QUrl(value));
    url.setFragment(QString());
    const QString scheme = url.scheme();
    if ((scheme != L("http") && scheme != L("https")) || url.host().isEmpty())
        return {};
    const QString address = url.toString(QUrl::FullyEncoded);
    // "*" separates the fields of a download list; no such address can be listed.
    return address.contains(u'*') ? QString() : address;
}

struct SrcsetEntry {
    QString address;
    double width = 0;
    double density = 1;
};

// The candidates of a srcset: a URL, optional blanks and descriptors, then a comma.
QList<SrcsetEntry> srcsetEntries(const QString &srcset)
{
    QList<SrcsetEntry> entries;
    qsizetype i = 0;
    const qsizetype n = srcset.size();
    while (i < n) {
        // Blanks and commas between candidates are skipped.
        while (i < n && (srcset.at(i).isSpace() || srcset.at(i) == u','))
            ++i;
        const qsizetype start = i;
        while (i < n && !srcset.at(i).isSpace())
            ++i;
        SrcsetEntry entry{srcset.mid(start, i - start)};
        QString descriptor;
        // A URL ending in a comma has no descriptors: in "a.png, b.png 2x" the first candidate is
        // a.png at 1x.
        if (entry.address.endsWith(u',')) {
            while (entry.address.endsWith(u','))
                entry.address.chop(1);
        } else {
            // Otherwise the descriptors run up to the next comma or the end.
            const qsizetype comma = srcset.indexOf(u',', i);
            const qsizetype end = comma < 0 ? n : comma;
            descriptor = srcset.mid(i, end - i).trimmed();
            i = end;
        }
        for (const QString &d : descriptor.split(u' ', Qt::SkipEmptyParts)) {
            bool ok = false;
            // chopped(1) drops the unit letter: "640w" sets the width to 640, "1.5x" the density
            // to 1.5; other descriptors are ignored.
            const double v = d.chopped(1).toDouble(&ok);
            if (ok && d.endsWith(u'w'))
                entry.width = v;
            else if (ok && d.endsWith(u'x'))
                entry.density = v;
        }
        if (!entry.address.isEmpty())
            entries.append(entry);
    }
    return entries;
}
} // namespace

QString LargestSrcsetCandidate(const QString &srcset)
{
    const SrcsetEntry *best = nullptr;
    const QList<SrcsetEntry> entries = srcsetEntries(srcset);
    for (const SrcsetEntry &e : entries) {
        // Width decides first, then density; ties keep the earlier candidate. "a.png 640w, b.png
        // 2x" gives a.png, as b.png's width counts as 0.
        if (!best || e.width > best->width || (e.width == best->width && e.density > best->density))
            best = &e;
    }
    return best ? best->address : QString();
}

ModernPage ReadModernPage(const QString &html, const QString &pageAddress)
{
    const QByteArray utf8 = html.toUtf8();
    // The tree is built from this UTF-8 copy, which lives until the tree is destroyed.
    GumboOutput *output = gumbo_parse_with_options(&kGumboDefaultOptions, utf8.constData(), size_t(utf8.size()));
    Collector found;
    found.walk(output->root);
    // Every value has been copied into Qt strings, so the tree can go before resolving.
    gumbo_destroy_output(&kGumboDefaultOptions, output);

    QUrl base(pageAddress);
    // A relative base element is resolved against the page address.
    if (!found.base.isEmpty())
        base = base.resolved(QUrl(found.base));
    ModernPage page;
    QSet<QString> seen;
    for (const ModernCandidate &c : std::as_const(found.pictures)) {
        const QString address = resolve(base, c.address);
        // The first occurrence of an address keeps its height and width.
        if (!address.isEmpty() && !seen.contains(address)) {
            seen.insert(address);
            page.pictures.append({address, c.height, c.width});
        }
    }
    // The link list has its own duplicate check: an address may be both a picture and a link.
    seen.clear();
    for (const QString &link : std::as_const(found.links)) {
        const QString address = resolve(base, link);
        if (!address.isEmpty() && !seen.contains(address)) {
            seen.insert(address);
            page.links.append(address);
        }
    }
    return page;
}

std::optional<QString> PictureTypeOfAnswer(const QString &header)
{
    // Matches at the header's start or after a newline, with any spaces or tabs before the type.
    static const QRegularExpression type(QStringLiteral(R"((?:^|\n)content-type:[ \t]*image/([a-z0-9.+-]+))"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = type.match(header);
    if (!m.hasMatch())
        return std::nullopt;
    // "image/SVG+xml" gives "svg".
    return m.captured(1).toLower().section(u'+', 0, 0);
}
