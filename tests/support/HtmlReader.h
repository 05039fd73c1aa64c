/*
 * Reads a page's markup as a browser's tokenizer would and returns a flat list of tokens. One
 * index, i, moves along the string and each pass of the main loop does one of four things: reads a
 * text run, skips a comment or a "<!" declaration, reads a tag with its attributes, or reads the
 * raw body of a style, title or script element. Character references in text, attribute values and
 * title bodies go through one shared decoder. Only the first problem is kept in *error, and that
 * error string must be empty on entry.
 */
#pragma once

#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <vector>

// A page's markup read as a browser's tokenizer reads it: start tags with their attributes
// (quoted or not), end tags, and text with its character references resolved. End tags that
// HTML lets a page leave out are the reader's business, not this one's. An error names the first
// thing a browser would read differently from what the writer meant (a stray "<", an unknown
// reference, an unquoted value that HTML does not allow).
struct HtmlToken
{
    enum class Kind { Start, End, Text };
    Kind kind;
    QString name; // tags, in lower case
    QMap<QString, QString> attributes;
    QString text;
};

inline std::vector<HtmlToken> readHtml(const QString &html, QString *error)
{
    std::vector<HtmlToken> out;
    qsizetype i = 0;
    const qsizetype n = html.size();
    // The message gives the reader's position at that moment. For a reference inside a text run or
    // an attribute value, that position is where the run or the attribute starts, not where the
    // "&" is.
    auto fail = [&](const QString &what) {
        if (error->isEmpty())
            *error = what + QStringLiteral(" at ") + QString::number(i);
    };
    auto decode = [&](const QString &raw) {
        QString text;
        for (qsizetype k = 0; k < raw.size(); ++k) {
            if (raw[k] != u'&') {
                text += raw[k];
                continue;
            }
            // A reference runs from the "&" to the next ";". If there is no ";", ref is empty, so
            // it is reported as unknown and the rest of raw is dropped. For example, "a &b" gives
            // the text "a " and an error.
            const qsizetype end = raw.indexOf(u';', k);
            const QString ref = end < 0 ? QString() : raw.mid(k + 1, end - k - 1);
            static const QMap<QString, QString> named{{"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""},
                                                      {"apos", "'"}, {"nbsp", QString(QChar(0xa0))}};
            if (named.contains(ref))
                text += named[ref];
            else if (ref.startsWith(u'#'))
                text += QChar(ref.startsWith(QStringLiteral("#x")) ? ref.mid(2).toUInt(nullptr, 16) : ref.mid(1).toUInt());
            else
                fail(QStringLiteral("unknown reference &") + ref);
            // This lands k on the ";", and the loop's ++k then steps past it.
            k = end < 0 ? raw.size() : end;
        }
        return text;
    };
    while (i < n) {
        if (html[i] != u'<') {
            const qsizetype next = html.indexOf(u'<', i);
            const qsizetype end = next < 0 ? n : next;
            out.push_back(HtmlToken{HtmlToken::Kind::Text, {}, {}, decode(html.mid(i, end - i))});
            i = end;
            continue;
        }
        // The comment is skipped up to and including "-->". A comment that is never closed
        // swallows the rest of the input.
        if (html.mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype end = html.indexOf(QStringLiteral("-->"), i);
            i = end < 0 ? n : end + 3;
            continue;
        }
        if (html.mid(i, 2) == QLatin1String("<!")) {
            // indexOf returns -1 when no ">" follows, so i becomes 0. That value is the sign to
            // take the rest of the input.
            i = html.indexOf(u'>', i) + 1;
            if (i == 0)
                i = n;
            continue;
        }
        // \G ties the match to position i, so the tag name must come straight after the "<". "< b"
        // or "<3" is therefore a stray "<" and is kept as text.
        static const QRegularExpression tag(QStringLiteral("\\G<(/?)([a-zA-Z][a-zA-Z0-9]*)"));
        const QRegularExpressionMatch m = tag.match(html, i);
        if (!m.hasMatch()) {
            fail(QStringLiteral("stray <"));
            out.push_back(HtmlToken{HtmlToken::Kind::Text, {}, {}, QStringLiteral("<")});
            ++i;
            continue;
        }
        // Capture 1 is "/" only for an end tag.
        HtmlToken t{m.captured(1).isEmpty() ? HtmlToken::Kind::Start : HtmlToken::Kind::End, m.captured(2).toLower(), {}, {}};
        i = m.capturedEnd();
        // An attribute is a name with an optional value that is double-quoted, single-quoted or
        // unquoted. An unquoted value may not hold whitespace, quotes, "=", "<", ">" or a
        // backtick. A lone "/" also matches, so a self-closing slash is consumed without adding an
        // attribute.
        static const QRegularExpression attribute(QStringLiteral(
            "\\G\\s*(?:([^\\s\"'>/=]+)(?:\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"'=<>`]+)))?|/)"));
        for (;;) {
            const QRegularExpressionMatch a = attribute.match(html, i);
            if (!a.hasMatch() || a.capturedLength() == 0)
                break;
            // Only one of captures 2 to 4 is ever set, so joining them gives the value, or an
            // empty string for a bare name. QMap::insert replaces, so a repeated attribute keeps
            // its last value.
            if (!a.captured(1).isEmpty())
                t.attributes.insert(a.captured(1).toLower(), decode(a.captured(2) + a.captured(3) + a.captured(4)));
            i = a.capturedEnd();
        }
        while (i < n && html[i].isSpace())
            ++i;
        // Any text left before ">", for example a backtick in an unquoted value, is reported. The
        // tag is still kept.
        if (i >= n || html[i] != u'>')
            fail(QStringLiteral("bad tag ") + t.name);
        i = html.indexOf(u'>', i) + 1;
        if (i == 0)
            i = n;
        const QString name = t.name;
        // A style or script body is kept exactly as written, while a title body has its references
        // decoded. The body ends at the first "</name" in any case, or at the end of the input.
        // That end tag is then read as a normal tag on the next pass.
        const bool raw = t.kind == HtmlToken::Kind::Start && (name == "style" || name == "title" || name == "script");
        out.push_back(t);
        if (raw) {
            const qsizetype end = html.indexOf(QStringLiteral("</") + name, i, Qt::CaseInsensitive);
            const qsizetype stop = end < 0 ? n : end;
            const QString body = html.mid(i, stop - i);
            out.push_back(HtmlToken{HtmlToken::Kind::Text, {}, {}, name == "title" ? decode(body) : body});
            i = stop;
        }
    }
    return out;
}
