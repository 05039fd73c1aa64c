#include "GridHtmlExport.h"

#include "GridBand.h"
#include "GridBandedTableView.h"
#include "GridColumn.h"
#include "GridControl.h"
#include "GridDataController.h"
#include "GridLayout.h"
#include "GridLook.h"

#include "GridHtmlText.h"

#include "platform/memdata/DataError.h"
#include "platform/memdata/DateTimeKey.h"
#include "platform/memdata/FieldKind.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"
#include "platform/memdata/RegionalSettings.h"
#include "platform/memdata/StopRequest.h"
#include "platform/texts/ComponentTexts.h"
#include "platform/texts/GridTexts.h"

#include <QFileInfo>
#include <QFontInfo>
#include <QHash>
#include <QSaveFile>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <future>
#include <cmath>
#include <map>
#include <numeric>
#include <memory>
#include <vector>

namespace {

using RowKind = GridDataController::RowKind;

QByteArray number(int n)
{
    return QByteArray::number(n);
}


// How one cell looks: what a style class of the page stands for, the view's look of the part
// it shows with the alignment of its text.
struct Look
{
    QFont font;
    QColor text;
    QColor background;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;

    Look(const GridLook::Part &part, Qt::Alignment alignment)
        : font(part.font), text(part.text), background(part.background), alignment(alignment)
    {
    }

    QString key() const
    {
        return font.family() + QLatin1Char('|') + QString::number(pixelSize()) + QLatin1Char('|')
             + QString::number(int(font.bold())) + QString::number(int(font.italic())) + text.name()
             + background.name() + QString::number(int(alignment));
    }
    int pixelSize() const
    {
        return font.pixelSize() > 0 ? font.pixelSize() : qRound(font.pointSizeF() * 96.0 / 72.0);
    }
    QByteArray css() const
    {
        const char *generic = QFontInfo(font).fixedPitch() ? "monospace" : "sans-serif";
        const char *h = alignment & Qt::AlignHCenter ? "center" : alignment & Qt::AlignRight ? "right" : "left";
        const char *v = alignment & Qt::AlignTop ? "top" : alignment & Qt::AlignBottom ? "bottom" : "middle";
        return "font-family:\"" + font.family().toHtmlEscaped().toUtf8() + "\"," + generic + ";font-size:"
             + number(pixelSize()) + "px;font-weight:" + (font.bold() ? "bold" : "normal")
             + ";font-style:" + (font.italic() ? "italic" : "normal") + ";color:" + text.name().toLatin1()
             + ";background-color:" + background.name().toLatin1() + ";text-align:" + h
             + ";vertical-align:" + v;
    }
};

// The distinct looks of the page, each with its class name.
class StyleSheet
{
public:
    int indexOf(const Look &look)
    {
        const QString key = look.key();
        auto it = m_index.constFind(key);
        if (it == m_index.constEnd()) {
            it = m_index.insert(key, int(m_looks.size()));
            m_looks.push_back(look);
        }
        return it.value();
    }
    int count() const { return int(m_looks.size()); }
    QByteArray css(int look) const { return look >= 0 ? m_looks[size_t(look)].css() : QByteArray(); }

private:
    QHash<QString, int> m_index;
    std::vector<Look> m_looks;
};

// A stretch of one line of the page: a column's cell, or an empty gap when column is -1.
struct Piece
{
    int column;
    int left;
    int right;
};

// The page's geometry, unscrolled: x counts from the left of the first group indent (the
// indicator is not printed), and the table's own columns lie between every edge of a band or a
// cell, so each cell spans as many of them as its on-screen width covers.
class PageGeometry
{
public:
    explicit PageGeometry(const GridLayout &layout) : m_layout(layout)
    {
        const GridLayout::Metrics &m = m_layout.metrics();
        m_indentRight = m_layout.groupLevels() * m.groupIndent;
        for (int k = 0; k <= m_layout.groupLevels(); ++k)
            m_edges.push_back(k * m.groupIndent);
        for (int b = 0; b < m_layout.bandCount(); ++b) {
            const QRect r = m_layout.bandRect(b, 0, 1);
            if (r.isEmpty())
                continue;
            const int left = unscrolled(b, r.left());
            m_bands.push_back(Piece{b, left, left + r.width()});
            m_edges.push_back(left);
            m_edges.push_back(left + r.width());
        }
        std::sort(m_bands.begin(), m_bands.end(), [](const Piece &a, const Piece &b) { return a.left < b.left; });
        m_columns.resize(size_t(m_layout.columnCount()), Piece{-1, 0, 0});
        m_lineOf.resize(size_t(m_layout.columnCount()), 0);
        m_shown.resize(size_t(m_layout.columnCount()), false);
        for (int c = 0; c < m_layout.columnCount(); ++c) {
            const QRect r = m_layout.cellRect(c, 0);
            if (!m_layout.isColumnShown(c) || r.width() <= 0)
                continue;
            const int band = m_layout.bandOf(c);
            const int left = unscrolled(band, r.left());
            m_columns[size_t(c)] = Piece{band, left, left + r.width()};
            m_shown[size_t(c)] = true;
            m_lineOf[size_t(c)] = r.top() / std::max(m.recordLineHeight, 1);
            m_edges.push_back(left);
            m_edges.push_back(left + r.width());
        }
        std::sort(m_edges.begin(), m_edges.end());
        m_edges.erase(std::unique(m_edges.begin(), m_edges.end()), m_edges.end());
    }

    const GridLayout &layout() const { return m_layout; }
    int tableColumnCount() const { return int(m_edges.size()) - 1; }
    int tableColumnWidth(int i) const { return m_edges[size_t(i) + 1] - m_edges[size_t(i)]; }
    int width() const { return m_edges.back() - m_edges.front(); }
    int right() const { return m_edges.back(); }
    int indentRight(int levels) const { return levels * m_layout.metrics().groupIndent; }
    int span(int left, int right) const { return edgeIndex(right) - edgeIndex(left); }
    const std::vector<Piece> &bands() const { return m_bands; }
    bool shows(int c) const { return m_shown[size_t(c)]; }
    // The cell of a shown column, its column field set to c.
    Piece cell(int c) const { return Piece{c, m_columns[size_t(c)].left, m_columns[size_t(c)].right}; }

    // The stretches of one record line, band by band, each band's gaps filled on their own.
    std::vector<Piece> line(int line) const
    {
        std::vector<Piece> out;
        for (const Piece &band : m_bands) {
            std::vector<Piece> cells;
            for (size_t c = 0; c < m_columns.size(); ++c) {
                if (m_shown[c] && m_lineOf[c] == line && m_columns[c].column == band.column)
                    cells.push_back(cell(int(c)));
            }
            std::sort(cells.begin(), cells.end(), [](const Piece &a, const Piece &b) { return a.left < b.left; });
            const std::vector<Piece> filled = fillGaps(cells, band.left, band.right);
            out.insert(out.end(), filled.begin(), filled.end());
        }
        return out;
    }

    // Cells from left to right over [from, to), gaps filled with empty stretches, overlaps dropped.
    static std::vector<Piece> fillGaps(const std::vector<Piece> &cells, int from, int to)
    {
        std::vector<Piece> out;
        int x = from;
        for (Piece p : cells) {
            p.left = std::max(p.left, x);
            if (p.right <= p.left)
                continue;
            if (p.left > x)
                out.push_back(Piece{-1, x, p.left});
            out.push_back(p);
            x = p.right;
        }
        if (x < to)
            out.push_back(Piece{-1, x, to});
        return out;
    }

private:
    int unscrolled(int band, int x) const
    {
        const int scroll = m_layout.isFixedBand(band) ? 0 : m_layout.horizontalOffset();
        return x + scroll - m_layout.metrics().indicatorWidth;
    }
    int edgeIndex(int x) const
    {
        return int(std::lower_bound(m_edges.begin(), m_edges.end(), x) - m_edges.begin());
    }

    const GridLayout &m_layout;
    int m_indentRight = 0;
    std::vector<int> m_edges;
    std::vector<Piece> m_bands;
    std::vector<Piece> m_columns; // column holds the band here
    std::vector<bool> m_shown;
    std::vector<int> m_lineOf;
};

// The page's bytes, written through a pointer into room made ahead, so that a cell costs no
// more than copying its bytes.
class ByteBuffer
{
public:
    explicit ByteBuffer(qsizetype capacity = 0) : m_data(size_t(std::max<qsizetype>(capacity, 4096))) {}

    char *room(qsizetype n)
    {
        if (m_size + n > qsizetype(m_data.size()))
            m_data.resize(std::max(m_data.size() * 2, size_t(m_size + n)));
        return m_data.data() + m_size;
    }
    void commit(const char *end) { m_size = end - m_data.data(); }
    void append(QByteArrayView bytes)
    {
        char *out = room(bytes.size());
        std::memcpy(out, bytes.data(), size_t(bytes.size()));
        commit(out + bytes.size());
    }
    QByteArrayView bytes() const { return QByteArrayView(m_data.data(), m_size); }
    qsizetype size() const { return m_size; }
    void clear() { m_size = 0; }

private:
    std::vector<char> m_data;
    qsizetype m_size = 0;
};

// Each record is one block that a printed page never splits, with the group rows before it and
// the footers after it. End tags are left out, so a block ends where the next one starts.
struct BodyState
{
    bool open = false;
    bool hasRecord = false;
};

// What the page prints, in order: a row of the view, or (below zero, as -1 - group) the group
// row of a group that leads to the selection.
using Items = std::vector<int>;

// A stretch of the page made ready to write, and the block it leaves open.
struct Chunk
{
    ByteBuffer bytes;
    BodyState after;
};

// One cell of a record line: its start tag, then the field's text straight from the record.
struct Slot
{
    QByteArray open;
    const MemField *field = nullptr; // null for a gap
    qsizetype room = 0;              // the most bytes the cell takes
};

// Streams the page into the save file a chunk at a time, the records of the next chunk made
// on a second thread while this one writes.
class PageWriter
{
public:
    PageWriter(const GridBandedTableView *view, const QString &fileName, const QString &heading,
               QFileDevice::Permissions permissions)
        : m_view(view), m_controller(view->controller()), m_file(fileName), m_title(QFileInfo(fileName).absoluteFilePath()),
          m_heading(heading)
    {
        // A folder that takes no new file still lets a writable page be written over, in place.
        m_file.setDirectWriteFallback(true);
        if (!m_file.open(QIODevice::WriteOnly) || (permissions && !m_file.setPermissions(permissions)))
            fail();
    }

    // The geometry is taken once the groups to print are open.
    void begin()
    {
        m_geometry = std::make_unique<PageGeometry>(m_view->gridLayout());
        m_look = std::make_unique<GridLook>(m_view->look());
        m_table = m_controller->table();
        if (m_table)
            m_regional = m_table->regionalSettings();
        prepareLooks();
        ByteBuffer head;
        writeHead(head);
        write(head.bytes());
    }

    // False when the progress or a stop request ended the print; the page is then dropped.
    bool writeItems(const Items &items, const GridHtmlExport::Steps &steps)
    {
        const int total = int(items.size());
        const int step = std::max(1, steps.rowsPerStep);
        Chunk current = format(items, 0, std::min(step, total), prepare(items, 0, std::min(step, total)), BodyState());
        for (int from = 0; from < total;) {
            const int to = std::min(from + step, total);
            const int next = std::min(to + step, total);
            std::future<Chunk> ahead;
            if (to < total) {
                ahead = std::async(std::launch::async, &PageWriter::format, this, std::cref(items), to, next,
                                   prepare(items, to, next), current.after);
            }
            write(current.bytes.bytes());
            if (ahead.valid())
                current = ahead.get();
            from = to;
            // Nothing runs beside the events: the second thread is done by now.
            if (StopRequest::requested() || (steps.progress && !steps.progress(from, total))) {
                m_file.cancelWriting();
                return false;
            }
        }
        return true;
    }

    void finish()
    {
        write("</table>\n</body>\n</html>\n");
        if (!m_file.commit())
            fail();
    }

private:
    [[noreturn]] void fail()
    {
        m_file.cancelWriting();
        throw DataError(ComponentTexts::text(GridTexts::CannotCreateExportFile));
    }

    void write(QByteArrayView bytes)
    {
        if (!bytes.isEmpty() && m_file.write(bytes.data(), bytes.size()) != bytes.size())
            fail();
    }

    // The group rows and footers of a stretch, made here since their texts ask the view.
    std::vector<QByteArray> prepare(const Items &items, int from, int to) const
    {
        std::vector<QByteArray> out(size_t(to - from));
        for (int i = from; i < to; ++i) {
            const int item = items[size_t(i)];
            if (item < 0)
                out[size_t(i - from)] = groupRow(-1 - item);
            else if (m_controller->rowKind(item) == RowKind::Group)
                out[size_t(i - from)] = groupRow(m_controller->rowGroup(item));
            else if (m_controller->rowKind(item) == RowKind::GroupFooter)
                out[size_t(i - from)] = footerRow(m_controller->rowGroup(item));
        }
        return out;
    }

    // Reads only the records, the view's geometry and the looks taken in begin.
    Chunk format(const Items &items, int from, int to, const std::vector<QByteArray> &prepared, BodyState state) const
    {
        Chunk chunk{ByteBuffer(qsizetype(to - from) * 1024), state};
        BodyState &body = chunk.after;
        for (int i = from; i < to; ++i) {
            const int item = items[size_t(i)];
            const bool record = item >= 0 && m_controller->rowKind(item) == RowKind::Record;
            const bool footer = !record && item >= 0 && m_controller->rowKind(item) == RowKind::GroupFooter;
            // A group row or a record starts a block unless group rows alone lead to it; a
            // footer closes the block it follows.
            if (!body.open || (!footer && body.hasRecord))
                chunk.bytes.append("<tbody>");
            if (!body.open || !footer)
                body.hasRecord = false;
            body.open = true;
            if (record) {
                writeRecord(chunk.bytes, m_controller->rowRecordId(item));
                body.hasRecord = true;
            } else {
                chunk.bytes.append(prepared[size_t(i - from)]);
            }
        }
        return chunk;
    }

    QByteArray cellOpen(int look, int left, int right, int rowSpan = 1) const
    {
        QByteArray tag = "<td";
        if (look != m_defaultLook)
            tag += " class=s" + number(look);
        const int span = m_geometry->span(left, right);
        if (span > 1)
            tag += " colspan=" + number(span);
        if (rowSpan > 1)
            tag += " rowspan=" + number(rowSpan);
        return tag + ">";
    }

    // The cells' looks, the one most cells of the records share made the table's own.
    void prepareLooks()
    {
        const Qt::Alignment cell = Qt::AlignLeft | Qt::AlignVCenter;
        m_indentLook = m_styles.indexOf(Look(m_look->background(), cell));
        m_groupLook = m_styles.indexOf(Look(m_look->button(), cell));
        m_footerGapLook = m_groupLook;
        m_footerLook = m_styles.indexOf(Look(m_look->footer(), cell));
        const int lines = m_geometry->layout().lineCount();
        std::vector<std::vector<std::pair<Piece, int>>> pieces;
        pieces.resize(size_t(lines));
        std::map<int, int> uses;
        for (int l = 0; l < lines; ++l) {
            for (const Piece &p : m_geometry->line(l)) {
                const int look = p.column < 0 ? m_indentLook : m_styles.indexOf(Look(m_look->cell(p.column), cell));
                pieces[size_t(l)].emplace_back(p, look);
                ++uses[look];
            }
        }
        if (!uses.empty()) {
            m_defaultLook = std::max_element(uses.begin(), uses.end(), [](const auto &a, const auto &b) {
                return a.second < b.second;
            })->first;
        }
        const int indent = m_geometry->indentRight(m_geometry->layout().groupLevels());
        m_recordLines.resize(size_t(lines));
        for (int l = 0; l < lines; ++l) {
            Line &line = m_recordLines[size_t(l)];
            line.open = "<tr>";
            if (l == 0 && indent > 0)
                line.open += cellOpen(m_indentLook, 0, indent, lines) + GridHtmlText::NoBreakSpace;
            for (const auto &[p, look] : pieces[size_t(l)]) {
                Slot slot{cellOpen(look, p.left, p.right), nullptr, 0};
                if (p.column >= 0)
                    slot.field = m_view->column(p.column)->field();
                if (!m_table)
                    slot.field = nullptr;
                const qsizetype text = !slot.field ? 0
                    : slot.field->kind() == FieldKind::Text ? qsizetype(slot.field->size())
                    : slot.field->kind() == FieldKind::DateTime ? m_regional.maxFormattedSize()
                                                                : 24;
                slot.room = slot.open.size() + 2 + text * GridHtmlText::MaxBytesPerByte + 8;
                line.room += slot.room;
                line.cells.push_back(slot);
            }
            line.room += line.open.size() + 1;
        }
    }

    void writeHead(ByteBuffer &out)
    {
        const GridLayout::Metrics &m = m_geometry->layout().metrics();
        // The header rows take their looks, so they are made before the sheet listing them.
        const QByteArray headers = headerRows();
        const double zoom = std::min(1.0, double(GridHtmlExport::PrintableWidth) / std::max(m_geometry->width(), 1));
        QByteArray head = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=utf-8>\n<title>" + GridHtmlText::escaped(m_title)
                        + "</title>\n<style>\n"
                          "body{margin:8px;background-color:#ffffff}\n"
                          "p.heading{margin:0 0 6px 0;font-family:sans-serif;font-size:14px;font-weight:bold}\n"
                          "thead{display:table-header-group}\n"
                          ".grid tbody,.grid tr{break-inside:avoid;page-break-inside:avoid}\n"
                          "@page{size:landscape;margin:8mm}\n"
                          "@media print{body{margin:0;zoom:" + QByteArray::number(zoom, 'f', 4) + "}"
                          "*{-webkit-print-color-adjust:exact;print-color-adjust:exact}}\n"
                          ".grid{border:0;border-collapse:collapse;border-spacing:0;table-layout:fixed;width:"
                        + number(m_geometry->width()) + "px}\n"
                          ".grid td{white-space:nowrap;overflow:hidden;padding:0 2px;"
                          "border-right:1px solid #c0c0c0;border-bottom:1px solid #c0c0c0;"
                        + m_styles.css(m_defaultLook) + "}\n"
                          ".grid tr{height:" + number(m.recordLineHeight) + "px}\n"
                          ".grid tr.b{height:" + number(m.bandHeaderHeight) + "px}\n"
                          ".grid tr.h{height:" + number(m.headerLineHeight) + "px}\n"
                          ".grid tr.g{height:" + number(m.groupRowHeight) + "px}\n"
                          ".grid tr.f{height:" + number(m.footerHeight) + "px}\n";
        for (int i = 0; i < m_styles.count(); ++i) {
            if (i != m_defaultLook)
                head += ".grid td.s" + number(i) + "{" + m_styles.css(i) + "}\n";
        }
        head += "</style>\n</head>\n<body>\n";
        if (!m_heading.isEmpty())
            head += "<p class=heading>" + GridHtmlText::escaped(m_heading) + "</p>\n";
        head += "<table class=grid border=0 cellspacing=0 cellpadding=0>\n<colgroup>";
        for (int i = 0; i < m_geometry->tableColumnCount(); ++i)
            head += "<col style=width:" + number(m_geometry->tableColumnWidth(i)) + "px>";
        head += "\n<thead>\n" + headers + "</thead>\n";
        out.append(head);
    }

    // Band headers, then the column headers as many lines deep as a record, the group indent
    // above them all in one cell.
    QByteArray headerRows()
    {
        QByteArray out;
        const GridLayout &layout = m_geometry->layout();
        const GridLayout::Metrics &m = layout.metrics();
        const int lines = m.headerLineHeight > 0 ? layout.lineCount() : 0;
        const int rows = (m.bandHeaderHeight > 0 ? 1 : 0) + lines;
        const int indent = m_geometry->indentRight(layout.groupLevels());
        bool indentWritten = indent == 0;
        auto indentCell = [&] {
            if (!indentWritten)
                out += cellOpen(m_groupLook, 0, indent, rows) + GridHtmlText::NoBreakSpace;
            indentWritten = true;
        };
        const int buttonGap = m_styles.indexOf(Look(m_look->button(), Qt::AlignLeft | Qt::AlignTop));
        if (m.bandHeaderHeight > 0) {
            out += "<tr class=b>";
            indentCell();
            const int look = m_styles.indexOf(Look(m_look->button(), Qt::AlignCenter));
            for (const Piece &b : m_geometry->bands())
                out += cellOpen(look, b.left, b.right) + GridHtmlText::escaped(m_view->band(b.column)->caption());
            out += "\n";
        }
        for (int l = 0; l < lines; ++l) {
            out += "<tr class=h>";
            indentCell();
            for (const Piece &p : m_geometry->line(l)) {
                if (p.column < 0) {
                    out += cellOpen(buttonGap, p.left, p.right) + GridHtmlText::NoBreakSpace;
                    continue;
                }
                const GridColumn *c = m_view->column(p.column);
                const Look header(m_look->columnHeader(p.column), Qt::AlignLeft | c->headerVerticalAlignment());
                out += cellOpen(m_styles.indexOf(header), p.left, p.right) + GridHtmlText::escaped(c->displayCaption());
            }
            out += "\n";
        }
        return out;
    }

    QByteArray groupRow(int group) const
    {
        const int level = m_controller->groupLevel(group);
        const int indentRight = m_geometry->indentRight(level);
        QByteArray out = "<tr class=g>";
        if (indentRight > 0)
            out += cellOpen(m_indentLook, 0, indentRight) + GridHtmlText::NoBreakSpace;
        return out + cellOpen(m_groupLook, indentRight, m_geometry->right())
             + GridHtmlText::escaped(m_view->groupRowText(group)) + "\n";
    }

    void writeRecord(ByteBuffer &out, quint32 id) const
    {
        for (const Line &line : m_recordLines) {
            char *p = out.room(line.room);
            std::memcpy(p, line.open.constData(), size_t(line.open.size()));
            p += line.open.size();
            for (const Slot &s : line.cells) {
                std::memcpy(p, s.open.constData(), size_t(s.open.size()));
                p += s.open.size();
                p = writeValue(p, id, s.field);
            }
            *p++ = '\n';
            out.commit(p);
        }
    }

    char *writeValue(char *out, quint32 id, const MemField *field) const
    {
        if (!field)
            return GridHtmlText::writeEmpty(out);
        switch (field->kind()) {
        case FieldKind::Text:
            return m_text.write(out, m_table->ansiText(id, field));
        case FieldKind::DateTime: {
            char date[64];
            const qint64 key = m_table->number(id, field);
            if (key == DateTimeKey::Null)
                return GridHtmlText::writeEmpty(out);
            if (m_regional.maxFormattedSize() > qsizetype(sizeof date)) {
                QByteArray bytes;
                m_regional.appendFormatted(bytes, key);
                return m_text.write(out, bytes);
            }
            const char *end = m_regional.formatTo(date, key);
            return m_text.write(out, QByteArrayView(date, end - date));
        }
        case FieldKind::Integer: {
            const qint64 v = m_table->number(id, field);
            if (v == DateTimeKey::Null)
                return GridHtmlText::writeEmpty(out);
            return std::to_chars(out, out + 24, v).ptr;
        }
        }
        return out;
    }

    QByteArray footerRow(int group) const
    {
        const int level = m_controller->groupLevel(group);
        const int indent = m_geometry->indentRight(level + 1);
        std::vector<Piece> cells;
        std::vector<QString> texts(size_t(m_view->columnCount()));
        for (int c = 0; c < m_view->columnCount(); ++c) {
            if (!m_geometry->shows(c))
                continue;
            texts[size_t(c)] = m_view->footerText(group, m_view->column(c));
            if (!texts[size_t(c)].isNull())
                cells.push_back(m_geometry->cell(c));
        }
        std::sort(cells.begin(), cells.end(), [](const Piece &a, const Piece &b) { return a.left < b.left; });
        QByteArray out = "<tr class=f>";
        if (indent > 0)
            out += cellOpen(m_indentLook, 0, indent) + GridHtmlText::NoBreakSpace;
        for (const Piece &p : PageGeometry::fillGaps(cells, indent, m_geometry->right())) {
            if (p.column < 0)
                out += cellOpen(m_footerGapLook, p.left, p.right) + GridHtmlText::NoBreakSpace;
            else
                out += cellOpen(m_footerLook, p.left, p.right) + GridHtmlText::escaped(texts[size_t(p.column)]);
        }
        return out + "\n";
    }

    struct Line
    {
        QByteArray open; // the row's start tag, and on the first line the group indent
        std::vector<Slot> cells;
        qsizetype room = 0;
    };

    const GridBandedTableView *m_view;
    const GridDataController *m_controller;
    const MemTable *m_table = nullptr;
    RegionalSettings m_regional;
    GridHtmlText m_text;
    QSaveFile m_file;
    QString m_title;
    QString m_heading;
    std::unique_ptr<PageGeometry> m_geometry;
    std::unique_ptr<GridLook> m_look;
    StyleSheet m_styles;
    int m_defaultLook = -1;
    int m_indentLook = 0;
    int m_groupLook = 0;
    int m_footerLook = 0;
    int m_footerGapLook = 0;
    std::vector<Line> m_recordLines;
};

bool isWithin(const GridDataController *c, int group, int ancestor)
{
    for (int g = group; g >= 0; g = c->groupParent(g)) {
        if (g == ancestor)
            return true;
    }
    return false;
}

// Opens a group and every group beneath it; the groups of a subtree follow it in order.
void expandSubtree(GridDataController *c, int group)
{
    c->setGroupExpanded(group, true);
    for (int g = group + 1; g < c->groupCount() && isWithin(c, g, group); ++g)
        c->setGroupExpanded(g, true);
}

void addAncestors(Items &items, const GridDataController *c, int group)
{
    std::vector<int> chain;
    for (int g = group; g >= 0; g = c->groupParent(g))
        chain.push_back(g);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        items.push_back(-1 - *it);
}

// A focused record after the group rows leading to it.
Items recordSelection(const GridDataController *c, int row)
{
    Items items;
    addAncestors(items, c, c->rowGroup(row));
    items.push_back(row);
    return items;
}

// A focused group row with every row beneath it but the footers, after the groups above it.
Items groupSelection(const GridDataController *c, int group)
{
    Items items;
    const int row = c->rowOfGroup(group);
    if (row < 0)
        return items;
    const int level = c->groupLevel(group);
    addAncestors(items, c, c->groupParent(group));
    items.push_back(row);
    for (int r = row + 1; r < c->rowCount(); ++r) {
        const RowKind kind = c->rowKind(r);
        if (kind == RowKind::GroupFooter) {
            if (c->rowGroup(r) == group)
                break;
            continue;
        }
        if (kind == RowKind::Group && c->groupLevel(c->rowGroup(r)) <= level)
            break;
        items.push_back(r);
    }
    return items;
}

} // namespace

QString GridHtmlExport::outputFileName(const QString &fileName, const QString &extension)
{
    QString ext = extension;
    while (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    if (ext.isEmpty())
        return fileName;
    const QString suffix = QFileInfo(fileName).suffix();
    const QString stem = suffix.isEmpty() ? fileName : fileName.left(fileName.size() - suffix.size() - 1);
    return stem + QLatin1Char('.') + ext;
}

bool GridHtmlExport::exportToFile(const QString &fileName, GridControl *grid, bool expandGroups, bool allRows,
                                  const QString &extension, const QString &heading, QFileDevice::Permissions permissions,
                                  const Steps &steps)
{
    if (!grid || !grid->level())
        throw DataError(ComponentTexts::text(GridTexts::ExportActiveLevelMissing));
    GridBandedTableView *view = grid->view();
    if (!view)
        throw DataError(ComponentTexts::text(GridTexts::ExportGridViewMissing));
    GridDataController *c = view->controller();

    // The file first: when it cannot be made, the grid stays as it was.
    PageWriter writer(view, outputFileName(fileName, extension), heading, permissions);
    Items items;
    if (allRows) {
        if (expandGroups)
            c->setAllGroupsExpanded(true);
        items.resize(size_t(c->rowCount()));
        std::iota(items.begin(), items.end(), 0);
    } else {
        // The focus follows a record: take the focused group before opening it moves the focus.
        const int focused = c->focusedRow();
        const bool valid = focused >= 0 && focused < c->rowCount();
        const int group = valid && c->rowKind(focused) == RowKind::Group ? c->rowGroup(focused) : -1;
        if (expandGroups && group >= 0)
            expandSubtree(c, group);
        if (group >= 0)
            items = groupSelection(c, group);
        else if (valid && c->rowKind(focused) == RowKind::Record)
            items = recordSelection(c, focused);
    }
    writer.begin();
    if (!writer.writeItems(items, steps))
        return false;
    writer.finish();
    return true;
}

bool GridHtmlExport::exportToFile(const QString &fileName, GridControl *grid, bool expandGroups, bool allRows,
                                  const QString &extension, const QString &heading, QFileDevice::Permissions permissions)
{
    return exportToFile(fileName, grid, expandGroups, allRows, extension, heading, permissions, Steps());
}

int GridHtmlExport::paperPages(const GridControl *grid, int records, int groupRows, int footers)
{
    const GridBandedTableView *view = grid ? grid->view() : nullptr;
    if (!view || records + groupRows + footers <= 0)
        return 0;
    const GridLayout &layout = view->gridLayout();
    const GridLayout::Metrics &m = layout.metrics();
    const PageGeometry geometry(layout);
    const double zoom = std::min(1.0, double(PrintableWidth) / std::max(geometry.width(), 1));
    // A landscape A4 sheet inside the page's margins, less the header rows it repeats.
    const double sheet = (210.0 - 2 * 8) / 25.4 * 96 / zoom;
    const double head = m.bandHeaderHeight + 1 + (m.headerLineHeight > 0 ? layout.lineCount() * (m.headerLineHeight + 1) : 0);
    const double record = layout.lineCount() * (m.recordLineHeight + 1);
    const double free = std::max(sheet - head, record);
    const double height = records * record + groupRows * (m.groupRowHeight + 1.0) + footers * (m.footerHeight + 1.0);
    // A record is never split, so a sheet holds whole records only.
    const double perSheet = std::floor(free / record) * record;
    return std::max(1, int(std::ceil(height / perSheet)));
}
