/*
 * Builds, for each GridHtmlText object, the 256-entry table that write() copies from: each
 * code-page byte maps to its UTF-8 form, with &, < and > turned into entities. escaped() gives a
 * QString the same treatment, and an empty text becomes a non-breaking space.
 */
#include "GridHtmlText.h"

#include "platform/memdata/AnsiCodec.h"

#include <cstring>

GridHtmlText::GridHtmlText()
{
    for (int b = 0; b < 256; ++b) {
        Entry &e = m_entries[size_t(b)];
        std::memset(e.bytes, 0, sizeof e.bytes);
        QByteArray bytes;
        switch (b) {
        // At five bytes, &amp; fills MaxBytesPerByte.
        case '&': bytes = "&amp;"; break;
        case '<': bytes = "&lt;"; break;
        case '>': bytes = "&gt;"; break;
        default: {
            const char32_t u = AnsiCodec::decode(uchar(b));
            bytes = QString::fromUcs4(&u, 1).toUtf8();
        }
        }
        std::memcpy(e.bytes, bytes.constData(), size_t(bytes.size()));
        e.length = char(bytes.size());
    }
}

QByteArray GridHtmlText::escaped(const QString &text)
{
    if (text.isEmpty())
        return QByteArray(NoBreakSpace);
    QByteArray out = text.toUtf8();
    if (out.contains('&'))
        out.replace("&", "&amp;");
    if (out.contains('<'))
        out.replace("<", "&lt;");
    if (out.contains('>'))
        out.replace(">", "&gt;");
    return out;
}
