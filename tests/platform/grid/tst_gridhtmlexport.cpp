/*
 * Tests the grid's HTML export by printing a list fixture to a page in a temporary folder and
 * reading that page back. A small HTML reader turns the page into rows and cells, places each cell
 * on the table's columns the way a browser would, and works out from the page's style sheet what
 * each row and cell looks like. ExportFixture ties the list to the page path and turns a column's
 * position on screen into its position on the page, so tests can check names, group rows, footers,
 * widths and styles against what the grid shows. The error tests change file permissions, the
 * file-size limit and component texts, then put them back before checking that the earlier page is
 * unchanged.
 */
#include "ListFixture.h"

#include "platform/grid/GridBand.h"
#include "platform/grid/GridBandedTableView.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/GridHtmlExport.h"
#include "platform/grid/GridLevel.h"
#include "platform/grid/GridStyle.h"
#include "platform/grid/GridSummaryGroup.h"
#include "platform/memdata/DataError.h"
#include "platform/texts/ComponentTexts.h"
#include "platform/texts/GridTexts.h"
#include "tests/support/HtmlReader.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <csignal>
#include <map>
#include <numeric>
#include <sys/resource.h>
#include <unistd.h>

using RowKind = GridDataController::RowKind;

namespace {

// Refers to sampleCalls without copying it; ExportFixture uses it as its default records.
const QStringList &calls = sampleCalls;

// A page read back: its rows, each cell placed on the table's columns as a browser places it.
struct Page
{
    // One td as read: its class and text (final newline dropped), its spans, and where place()
    // puts it; x and width stay 0 until place() runs.
    struct Cell
    {
        QString cls;
        QString text;
        // Both spans stay 1 when the td has no such attribute, which is what read() also gives.
        int colspan = 1;
        int rowspan = 1;
        int x = 0;     // pixels from the table's left
        int width = 0;
        QString style; // what the style sheet gives it
    };
    // One tr as read. cls is "r" for a body row without a class, and first marks the first such
    // row of each tbody.
    struct Row
    {
        QString cls;
        bool first = false; // the first line of a record
        std::vector<Cell> cells;
        QString section;    // thead or tbody
        int body = -1;      // which tbody, counted from 0
        QString style;      // what the style sheet gives the row
    };

    QString title;
    QString charset;
    QString css;
    // Kept as the attribute strings; they are empty when the table lacks the attribute.
    QString tableBorder;
    QString tableSpacing;
    QString heading;
    bool headingSeen = false;
    // Each col's width in pixels, in page order; a col whose style has no width:Npx counts as 0.
    std::vector<int> columns;
    std::vector<Row> rows;
    // Empty unless the file could not be opened or readHtml reported a problem; tests check it
    // before anything else.
    QString error;

    // Works in one pass over the tokens. Start tags set the state or choose a text target, text
    // tokens append to that target, and any tag closes it; newlines are trimmed and cells placed
    // afterwards.
    static Page read(const QString &fileName)
    {
        Page page;
        QFile file(fileName);
        // A missing file gives a Page with only error set, so a test fails on the error and not on
        // empty rows.
        if (!file.open(QIODevice::ReadOnly)) {
            page.error = QStringLiteral("cannot open");
            return page;
        }
        // page.error is handed to readHtml to receive its report; parsing goes on over whatever
        // tokens come back.
        const std::vector<HtmlToken> tokens = readHtml(QString::fromUtf8(file.readAll()), &page.error);
        // Tag name of the thead or tbody now open; it goes into each new row and its style chain.
        QString section;
        // The table's class, the first link of every style chain built below.
        QString tableClass;
        // Number of tbody tags seen so far; a body row's index is bodies - 1.
        int bodies = 0;
        bool recordSeen = false; // in this body
        QString *text = nullptr; // what the text read now belongs to
        for (size_t k = 0; k < tokens.size(); ++k) {
            const HtmlToken &t = tokens[k];
            const QString &n = t.name;
            if (t.kind == HtmlToken::Kind::Text) {
                if (text)
                    *text += t.text;
                continue;
            }
            // Any tag ends the open text: the page's texts hold no markup.
            if (t.kind == HtmlToken::Kind::End) {
                text = nullptr;
                continue;
            }
            // A start tag also closes the previous text before it may open a new one.
            text = nullptr;
            const auto a = [&t](const char *name) { return t.attributes.value(QLatin1String(name)); };
            if (n == QLatin1String("meta")) {
                page.charset = a("charset");
            } else if (n == QLatin1String("title")) {
                text = &page.title;
            } else if (n == QLatin1String("style")) {
                text = &page.css;
            } else if (n == QLatin1String("table")) {
                page.tableBorder = a("border");
                page.tableSpacing = a("cellspacing");
                tableClass = a("class");
            } else if (n == QLatin1String("col")) {
                // Compiled once. A style without width:Npx captures nothing, and toInt of an empty
                // string gives 0.
                static const QRegularExpression width(QStringLiteral("width:(\\d+)px"));
                page.columns.push_back(width.match(a("style")).captured(1).toInt());
            } else if (n == QLatin1String("thead") || n == QLatin1String("tbody")) {
                // Each section starts record detection afresh, so the first unclassed row of every
                // tbody is marked first. Only tbody tags are counted, which leaves thead rows with
                // body -1.
                section = n;
                bodies += n == QLatin1String("tbody");
                recordSeen = false;
            } else if (n == QLatin1String("p") && a("class") == QLatin1String("heading")) {
                // The heading paragraph is known only by its class; headingSeen tells an empty
                // heading apart from none.
                page.headingSeen = true;
                text = &page.heading;
            } else if (n == QLatin1String("tr")) {
                // Rows of a body without a class of their own are the lines of its record.
                const QString cls = t.attributes.contains("class") || section != QLatin1String("tbody") ? a("class") : QStringLiteral("r");
                // Only the first "r" row of a body is first, because recordSeen is reset at every
                // tbody.
                const bool first = cls == QLatin1String("r") && !recordSeen;
                recordSeen = recordSeen || cls == QLatin1String("r");
                page.rows.push_back(Row{cls, first, {}, section, section == QLatin1String("tbody") ? bodies - 1 : -1, QString()});
                // Record rows enter the chain as an unclassed tr, as they stand in the file, so a
                // tr.r rule never reaches them.
                page.rows.back().style = page.styleOf({{"table", tableClass}, {section, QString()}, {"tr", cls == "r" ? QString() : cls}});
            } else if (n == QLatin1String("td") && !page.rows.empty()) {
                Cell c;
                c.cls = a("class");
                c.colspan = t.attributes.contains("colspan") ? a("colspan").toInt() : 1;
                c.rowspan = t.attributes.contains("rowspan") ? a("rowspan").toInt() : 1;
                const Row &row = page.rows.back();
                c.style = page.styleOf({{"table", tableClass}, {row.section, QString()}, {"tr", row.cls == "r" ? QString() : row.cls}, {"td", c.cls}});
                page.rows.back().cells.push_back(c);
                // Points into the last cell of the last row. This holds because every start tag
                // clears text before the next push_back can move the vectors.
                text = &page.rows.back().cells.back().text;
            }
        }
        // The line breaks between the rows belong to no text a browser shows.
        for (Row &r : page.rows) {
            for (Cell &c : r.cells) {
                if (c.text.endsWith(u'\n'))
                    c.text.chop(1);
            }
        }
        // The heading text ends with the same line break as cell texts, so it is trimmed the same
        // way.
        if (page.heading.endsWith(u'\n'))
            page.heading.chop(1);
        // Placing needs all rows at once, since a rowspan reserves places in the rows below.
        page.place();
        return page;
    }

    // What the style sheet gives an element, its ancestors (tag and class) from the table down:
    // every rule whose selector matches, the more specific and then the later winning, as
    // "property:value;" in the order of the properties' names.
    QString styleOf(const std::vector<std::pair<QString, QString>> &chain) const
    {
        // A rule is its selectors followed by a brace block without nested braces. Blocks such as
        // @page are read too, but their selector never equals a tag in a chain.
        static const QRegularExpression rule(QStringLiteral("([^{}]+)\\{([^{}]*)\\}"));
        // For each property: the winning specificity and value. std::map hands the properties back
        // sorted by name for the output.
        std::map<QString, std::pair<int, QString>> decided; // property: specificity, value
        // A compound is tag, tag.class or .class. An empty tag part matches any element, and a
        // missing class part matches any class: "td.s3" matches {td,s3}, ".s3" matches {tr,s3},
        // "tr" matches {tr,g}.
        auto matches = [](const QString &compound, const std::pair<QString, QString> &e) {
            const QStringList parts = compound.split(u'.');
            return (parts[0].isEmpty() || parts[0] == e.first) && (parts.size() < 2 || parts[1] == e.second);
        };
        auto it = rule.globalMatch(css);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            // A comma-separated group is tried one selector at a time.
            for (const QString &selector : m.captured(1).split(u',')) {
                const QStringList compounds = selector.trimmed().split(u' ', Qt::SkipEmptyParts);
                // The last compound has to match the element itself, otherwise the selector is
                // skipped.
                if (compounds.isEmpty() || !matches(compounds.last(), chain.back()))
                    continue;
                // The rest match ancestors, nearest last.
                int e = int(chain.size()) - 2;
                bool ok = true;
                for (int c = int(compounds.size()) - 2; c >= 0 && ok; --c) {
                    while (e >= 0 && !matches(compounds[c], chain[size_t(e)]))
                        --e;
                    // The test fails once a compound runs past the table. The decrement moves past
                    // the matched ancestor, so two compounds never share one element.
                    ok = e-- >= 0;
                }
                if (!ok)
                    continue;
                // Each dot counts 100 and each compound 1: "table.grid td.s1" gives 202 and "td"
                // gives 1, so classes outweigh depth.
                const int specificity = int(selector.count(u'.')) * 100 + int(compounds.size());
                for (const QString &d : m.captured(2).split(u';', Qt::SkipEmptyParts)) {
                    const QString property = d.section(u':', 0, 0).trimmed();
                    auto found = decided.find(property);
                    // Using <= lets a later rule of equal specificity win, as in CSS.
                    if (found == decided.end() || found->second.first <= specificity)
                        decided[property] = {specificity, d.section(u':', 1).trimmed()};
                }
            }
        }
        QString out;
        for (const auto &[property, value] : decided)
            out += property + u':' + value.second + u';';
        return out;
    }

    // The table model of HTML: a cell takes the first table column its row leaves free.
    void place()
    {
        // Running right edges of the columns: widths {20, 324, 917} give edges {0, 20, 344, 1261}.
        std::vector<int> edges{0};
        for (int w : columns)
            edges.push_back(edges.back() + w);
        // Marks each (row, column) place already filled, including places reserved by rowspans
        // from rows above.
        std::map<std::pair<size_t, int>, bool> taken;
        for (size_t r = 0; r < rows.size(); ++r) {
            int col = 0;
            for (Cell &c : rows[r].cells) {
                while (taken.count({r, col}))
                    ++col;
                // A cell with rowspan 5 at row 0, column 0 takes (0..4, 0), so the first cell of
                // row 1 starts at column 1.
                for (size_t dr = 0; dr < size_t(c.rowspan); ++dr) {
                    for (int dc = 0; dc < c.colspan; ++dc)
                        taken[{r + dr, col + dc}] = true;
                }
                // A cell placed past the declared cols is clamped to the table's right edge, where
                // it gets width 0.
                const int end = std::min(col + c.colspan, int(edges.size()) - 1);
                c.x = edges[size_t(std::min(col, int(edges.size()) - 1))];
                c.width = edges[size_t(end)] - c.x;
                col += c.colspan;
            }
        }
    }

    // Tests address cells by their left pixel, as on screen. Returns the first cell of the row
    // starting at x, or null.
    const Cell *cellAt(size_t row, int x) const
    {
        for (const Cell &c : rows[row].cells) {
            if (c.x == x)
                return &c;
        }
        return nullptr;
    }
    // Every text of rows of one kind, in page order.
    QStringList texts(const QString &rowClass) const
    {
        QStringList out;
        for (const Row &r : rows) {
            if (r.cls != rowClass)
                continue;
            for (const Cell &c : r.cells) {
                // Empty cells and cells holding only a non-breaking space are padding, not values.
                if (!c.text.isEmpty() && c.text != QString(QChar(0xa0)))
                    out << c.text;
            }
        }
        return out;
    }
    int count(const QString &rowClass) const
    {
        return int(std::count_if(rows.begin(), rows.end(), [&](const Row &r) { return r.cls == rowClass; }));
    }
    // The css of one class, as its rule declares it.
    QString rule(const QString &cls) const
    {
        // Only td rules are searched. The result is empty when cls has no td rule, which the style
        // test counts as undeclared.
        const QRegularExpression re(QStringLiteral("td\\.%1\\{([^}]*)\\}").arg(cls));
        return re.match(css).captured(1);
    }
};

// The list, and the page it prints.
struct ExportFixture : ListFixture
{
    // Removed together with the fixture, so every test writes into a fresh folder.
    QTemporaryDir dir;

    explicit ExportFixture(const QStringList &records = calls) : ListFixture(records) {}

    // A fixed name, so a second print of the same fixture goes to the same file.
    QString page() const { return dir.filePath("ChasLst.html"); }

    // Writes with the "html" extension and reads the result back. allRows chooses the whole list
    // or only the focused part, and expandGroups whether groups are opened for the print.
    Page print(bool allRows, bool expandGroups = true, const QString &heading = QString())
    {
        GridHtmlExport::exportToFile(page(), &grid, expandGroups, allRows, "html", heading);
        return Page::read(page());
    }

    // Where a column's cells lie on screen, as the page counts: from the left of the indents.
    int screenLeft(const GridColumn *c) const
    {
        const GridLayout &l = view->gridLayout();
        const int band = c->bandIndex();
        // Fixed bands do not scroll. For the other bands, adding the horizontal offset undoes the
        // scroll, since the page shows the table unscrolled.
        const int scroll = l.isFixedBand(band) ? 0 : l.horizontalOffset();
        // The page has no indicator column, so its width is taken off the screen position.
        return l.columnLeft(indexOf(c)) + scroll - l.metrics().indicatorWidth;
    }
    int screenWidth(const GridColumn *c) const { return view->gridLayout().columnPixelWidth(indexOf(c)); }

    // The names of the printed records: line 1 of each record holds Nome.
    QStringList printedNames(const Page &p) const
    {
        QStringList names;
        // The bound keeps the next row in range. A record whose Nome cell is not found is listed
        // as "?", so the comparison shows the gap.
        for (size_t r = 0; r + 1 < p.rows.size(); ++r) {
            if (!p.rows[r].first)
                continue;
            const Page::Cell *cell = p.cellAt(r + 1, screenLeft(nome));
            names << (cell ? cell->text : QStringLiteral("?"));
        }
        return names;
    }

    // Takes the first record row with this name among the controller's current rows; the test
    // fails when there is none.
    void focusRecord(const QString &name)
    {
        const GridDataController *c = view->controller();
        for (int r = 0; r < c->rowCount(); ++r) {
            if (c->rowKind(r) == RowKind::Record && data.nameOf(c->rowRecordId(r)) == name) {
                view->controller()->setFocusedRow(r);
                return;
            }
        }
        QFAIL("no such record on screen");
    }
    // Compares the text the view shows for a group row, such as "PR : MI".
    void focusGroup(const QString &text)
    {
        const GridDataController *c = view->controller();
        for (int r = 0; r < c->rowCount(); ++r) {
            if (c->rowKind(r) == RowKind::Group && view->groupRowText(c->rowGroup(r)) == text) {
                view->controller()->setFocusedRow(r);
                return;
            }
        }
        QFAIL("no such group on screen");
    }
    // Counts the closed groups of every level.
    int collapsedGroups() const
    {
        int n = 0;
        for (int g = 0; g < view->controller()->groupCount(); ++g)
            n += !view->controller()->isGroupExpanded(g);
        return n;
    }
};

// An unreadable file gives an empty array, so a comparison with an earlier page fails visibly.
QByteArray contents(const QString &fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestGridHtmlExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void outputFileName_data();
    void outputFileName();
    void rowsOfBothPrints_data();
    void rowsOfBothPrints();
    void groupsOpenAndStayOpen_data();
    void groupsOpenAndStayOpen();
    void selectedRowsWhenGrouped_data();
    void selectedRowsWhenGrouped();
    void shownAndHiddenColumns_data();
    void shownAndHiddenColumns();
    void cellsSpanAsOnScreen_data();
    void cellsSpanAsOnScreen();
    void pageShapeAndStyles();
    void valuesAreEscaped();
    void pagesForPaper_data();
    void pagesForPaper();
    void unwritableTargetKeepsEarlierPage_data();
    void unwritableTargetKeepsEarlierPage();
    void secondPrintReplacesFirst();
    void readOnlyFolderTakesThePageInPlace();
    void gridWithoutView();
};

// Only the last suffix is replaced, and a dot in a folder name is no suffix. A leading dot in the
// asked extension is not doubled, and an empty extension leaves the name as it is.
void TestGridHtmlExport::outputFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("expected");
    QTest::newRow("same extension") << "dir/ChasLst.html" << "html" << "dir/ChasLst.html";
    QTest::newRow("other extension") << "dir/ChasLst.txt" << "html" << "dir/ChasLst.html";
    QTest::newRow("only the last extension") << "dir/a.b.txt" << "htm" << "dir/a.b.htm";
    QTest::newRow("no extension") << "dir.x/page" << "html" << "dir.x/page.html";
    QTest::newRow("dotted extension") << "page.txt" << ".html" << "page.html";
    QTest::newRow("no extension asked") << "page.txt" << "" << "page.txt";
}

void TestGridHtmlExport::outputFileName()
{
    QFETCH(QString, name);
    QFETCH(QString, extension);
    QFETCH(QString, expected);
    QCOMPARE(GridHtmlExport::outputFileName(name, extension), expected);
}

void TestGridHtmlExport::rowsOfBothPrints_data()
{
    QTest::addColumn<bool>("allRows");
    QTest::addColumn<bool>("filtered");
    QTest::addColumn<QStringList>("names");
    // Sorted by Nome, focus on verdi.
    QTest::newRow("list") << true << false << QStringList{"alfa", "bianchi", "Bianchi", "neri", "rossi", "verdi"};
    QTest::newRow("list, filtered") << true << true << QStringList{"alfa", "Bianchi", "neri"};
    QTest::newRow("selected") << false << false << QStringList{"verdi"};
    // With MI filtered out, neri is focused and is the only record the selected print keeps.
    QTest::newRow("selected, filtered") << false << true << QStringList{"neri"};
}

void TestGridHtmlExport::rowsOfBothPrints()
{
    QFETCH(bool, allRows);
    QFETCH(bool, filtered);
    QFETCH(QStringList, names);
    ExportFixture f;
    f.view->sortByColumn(f.nome, {});
    f.focusRecord("verdi");
    if (filtered) {
        // Set on the controller, so both kinds of print follow it.
        f.view->controller()->setRowFilter([&f](quint32 id) { return f.data.table.text(id, f.data.prov) != "MI"; });
        // verdi is filtered away, so another record takes the focus.
        f.focusRecord("neri");
    }
    const Page page = f.print(allRows);
    QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
    QCOMPARE(f.printedNames(page), names);
    // Without grouping there are neither group rows nor footers.
    QCOMPARE(page.count("g"), 0);
    QCOMPARE(page.count("f"), 0);
    // Each record is four lines.
    QCOMPARE(page.count("r"), 4 * names.size());
}

void TestGridHtmlExport::groupsOpenAndStayOpen_data()
{
    QTest::addColumn<bool>("expandGroups");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("footers");
    // The footers are the record counts of MI, RM and TO, in group order.
    QTest::newRow("expanded") << true << QStringList{"rossi", "verdi", "bianchi", "alfa", "Bianchi", "neri"}
                              << QStringList{"3", "1", "2"};
    // The footers show also for collapsed groups, as on screen.
    QTest::newRow("as shown") << false << QStringList{"rossi", "verdi", "bianchi"} << QStringList{"3", "1", "2"};
}

void TestGridHtmlExport::groupsOpenAndStayOpen()
{
    QFETCH(bool, expandGroups);
    QFETCH(QStringList, names);
    QFETCH(QStringList, footers);
    ExportFixture f;
    f.view->groupByColumn(f.prov, 0);
    GridDataController *c = f.view->controller();
    c->setGroupExpanded(0, true); // MI open, RM and TO collapsed
    QCOMPARE(f.collapsedGroups(), 2);
    const Page page = f.print(true, expandGroups);
    QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
    QCOMPARE(f.printedNames(page), names);
    // Every group row is printed, the collapsed ones included.
    QCOMPARE(page.texts("g"), QStringList({"PR : MI", "PR : RM", "PR : TO"}));
    QCOMPARE(page.texts("f"), footers);
    // Each group closed by its footer, under Nome, in the footer's look.
    QStringList order;
    for (const Page::Row &r : page.rows) {
        if (r.cls == "g" || r.cls == "f")
            order << r.cls;
    }
    QCOMPARE(order, QStringList({"g", "f", "g", "f", "g", "f"}));
    for (size_t r = 0; r < page.rows.size(); ++r) {
        if (page.rows[r].cls != "f")
            continue;
        // Each footer's count sits under Nome, exactly as wide as Nome on screen.
        const Page::Cell *count = page.cellAt(r, f.screenLeft(f.nome));
        QVERIFY(count);
        QCOMPARE(count->width, f.screenWidth(f.nome));
        // The leading semicolon keeps background-color from satisfying the check.
        QVERIFY2(count->style.contains(";color:#008000"), qPrintable(count->style));
        QVERIFY(count->style.contains("font-weight:bold"));
    }
    // The grid keeps what the print opened.
    QCOMPARE(f.collapsedGroups(), expandGroups ? 0 : 2);
    // The records now on screen must be exactly those printed.
    int records = 0;
    for (int r = 0; r < c->rowCount(); ++r)
        records += c->rowKind(r) == RowKind::Record;
    QCOMPARE(records, names.size());
}

void TestGridHtmlExport::selectedRowsWhenGrouped_data()
{
    QTest::addColumn<QString>("groups"); // field names
    QTest::addColumn<QString>("focus"); // a name, or "=" and a group row's text
    QTest::addColumn<QStringList>("groupRows");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("collapsedAfter");
    // With all groups open, the focused record prints alone with the group rows above it.
    QTest::newRow("record under a group") << "Provincia" << "neri" << QStringList{"PR : TO"} << QStringList{"neri"} << 0;
    QTest::newRow("record under two levels") << "Provincia Localita" << "bianchi"
                                             << QStringList{"PR : MI", "Localita : Milano"} << QStringList{"bianchi"} << 0;
    // collapsedAfter is the number of groups still closed after the print, which opens only the
    // part under the focused group.
    QTest::newRow("collapsed group row") << "Provincia" << "=PR : MI" << QStringList{"PR : MI"}
                                         << QStringList{"rossi", "verdi", "bianchi"} << 2;
    QTest::newRow("outer group row of two levels")
        << "Provincia Localita" << "=PR : MI" << QStringList{"PR : MI", "Localita : Milano", "Localita : Monza"}
        << QStringList{"rossi", "bianchi", "verdi"} << 4;
    QTest::newRow("inner group row") << "Provincia Localita" << "=Localita : Torino" << QStringList{"PR : TO", "Localita : Torino"}
                                     << QStringList{"Bianchi", "neri"} << 5;
}

void TestGridHtmlExport::selectedRowsWhenGrouped()
{
    QFETCH(QString, groups);
    QFETCH(QString, focus);
    QFETCH(QStringList, groupRows);
    QFETCH(QStringList, names);
    QFETCH(int, collapsedAfter);
    ExportFixture f;
    int level = 0;
    for (const QString &g : groups.split(' '))
        f.view->groupByColumn(f.view->columnByField(g), level++);
    GridDataController *c = f.view->controller();
    if (focus.startsWith('=')) {
        // Only the way to the group is open.
        c->setAllGroupsExpanded(false);
        // For the Torino case, the group two from the end of the list is opened so that the inner
        // group row has a row to focus; otherwise group 0 is left closed.
        if (level == 2)
            c->setGroupExpanded(focus.contains("Torino") ? c->groupCount() - 2 : 0, focus.contains("Torino"));
        f.focusGroup(focus.mid(1));
    } else {
        c->setAllGroupsExpanded(true);
        f.focusRecord(focus);
    }
    const Page page = f.print(false);
    QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
    QCOMPARE(page.texts("g"), groupRows);
    QCOMPARE(f.printedNames(page), names);
    // A selected print carries no footers.
    QCOMPARE(page.count("f"), 0);
    if (focus.startsWith('='))
        QCOMPARE(f.collapsedGroups(), collapsedAfter);
}

void TestGridHtmlExport::shownAndHiddenColumns_data()
{
    QTest::addColumn<bool>("allRows");
    QTest::newRow("list") << true;
    QTest::newRow("selected") << false;
}

void TestGridHtmlExport::shownAndHiddenColumns()
{
    QFETCH(bool, allRows);
    ExportFixture f;
    Page page = f.print(allRows);
    // Riferimento is the contact column, hidden at first, so its value Anna is missing too.
    QVERIFY(page.texts("h").contains("Nome"));
    QVERIFY(!page.texts("h").contains("Riferimento"));
    QVERIFY(!page.texts("r").contains("Anna"));
    // Shown by the user: present with its values; the one hidden instead goes.
    f.contact->setVisible(true);
    f.town->setVisible(false);
    page = f.print(allRows);
    QVERIFY(page.texts("h").contains("Riferimento"));
    QVERIFY(page.texts("r").contains("Anna"));
    QVERIFY(!page.texts("h").contains("Localita"));
    QVERIFY(!page.texts("r").contains("Milano"));
}

void TestGridHtmlExport::cellsSpanAsOnScreen_data()
{
    QTest::addColumn<bool>("grouped");
    QTest::addColumn<bool>("scrolled");
    QTest::newRow("plain") << false << false;
    QTest::newRow("grouped") << true << false;
    QTest::newRow("scrolled sideways") << false << true;
}

void TestGridHtmlExport::cellsSpanAsOnScreen()
{
    QFETCH(bool, grouped);
    QFETCH(bool, scrolled);
    ExportFixture f;
    f.contact->setVisible(true);
    // Line 2 of band 1 left without a shown column.
    f.columnOf(f.data.field("desproblema"))->setVisible(false);
    f.nome->setWidth(200); // alone on its line: still the band's width
    f.when->setWidth(300);
    if (grouped) {
        f.view->groupByColumn(f.prov, 0);
        f.view->controller()->setAllGroupsExpanded(true);
    }
    if (scrolled)
        f.view->horizontalScrollBar()->setValue(200);
    const Page page = f.print(true);
    QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
    const GridLayout &l = f.view->gridLayout();
    const int indent = grouped ? l.metrics().groupIndent : 0;
    // The col widths add up to the group indent, band 0 (324) and band 1 (917), as the band header
    // checks below confirm.
    QCOMPARE(std::accumulate(page.columns.begin(), page.columns.end(), 0), indent + 324 + 917);

    // Band headers: band 0 without a caption, band 1 with its own.
    QCOMPARE(page.rows[0].cls, QStringLiteral("b"));
    // Band headers are found by position: band 0 starts after the indent, band 1 after band 0.
    const Page::Cell *b0 = page.cellAt(0, indent);
    const Page::Cell *b1 = page.cellAt(0, indent + 324);
    QVERIFY(b0 && b1);
    QCOMPARE(b0->text, QString(QChar(0xa0)));
    QCOMPARE(b0->width, 324);
    QCOMPARE(b1->text, listBandCaption);
    QCOMPARE(b1->width, 917);
    if (grouped) {
        // The indent above the headers is one cell down to the last header line.
        QCOMPARE(page.rows[0].cells[0].rowspan, 1 + l.lineCount());
        QCOMPARE(page.rows[0].cells[0].width, indent);
    }

    // Column headers four lines deep, and every record four lines, each cell where it is on screen.
    QCOMPARE(l.lineCount(), 4);
    for (int line = 0; line < 4; ++line)
        QCOMPARE(page.rows[size_t(1 + line)].cls, QStringLiteral("h"));
    // Finds the first line of the first record; group rows may come before it.
    size_t record = 0;
    while (record < page.rows.size() && !page.rows[record].first)
        ++record;
    QVERIFY(record < page.rows.size());
    if (grouped) {
        // On a record, the indent cell reaches down over all four lines.
        QCOMPARE(page.rows[record].cells[0].rowspan, 4);
        QCOMPARE(page.rows[record].cells[0].width, indent);
    }
    int placed = 0;
    for (int i = 0; i < f.view->columnCount(); ++i) {
        const GridColumn *c = f.view->column(i);
        if (!c->isVisible() || (grouped && c == f.prov))
            continue; // the grouped column leaves the rows
        ++placed;
        const size_t line = size_t(c->lineIndex());
        // The header line is 1 + line because row 0 holds the band headers.
        const Page::Cell *head = page.cellAt(1 + line, f.screenLeft(c));
        const Page::Cell *cell = page.cellAt(record + line, f.screenLeft(c));
        QVERIFY2(head && cell, qPrintable(c->objectName()));
        QCOMPARE(head->text, c->displayCaption());
        QCOMPARE(head->width, f.screenWidth(c));
        QCOMPARE(cell->width, f.screenWidth(c));
        QVERIFY(head->colspan >= 1);
    }
    QCOMPARE(placed, grouped ? 19 : 20); // with Riferimento, without the problem and the grouped column
    // Nome still fills band 0, despite the width of 200 set above.
    QCOMPARE(f.screenWidth(f.nome), 324);
    // Lines without a shown column are one empty cell across the band.
    const Page::Cell *empty = page.cellAt(record + 2, indent + 324);
    QVERIFY(empty);
    QCOMPARE(empty->width, 917);
    QCOMPARE(empty->text, QString(QChar(0xa0)));
    // Every row is covered exactly once across the table, cells reaching down from above included.
    for (size_t r = 0; r < page.rows.size(); ++r) {
        int covered = 0;
        for (size_t above = 0; above <= r; ++above) {
            for (const Page::Cell &c : page.rows[above].cells) {
                // A cell from an earlier row still covers row r while above + rowspan > r; a
                // rowspan of 5 at row 0 covers rows 0 to 4.
                if (above + size_t(c.rowspan) > r)
                    covered += c.width;
            }
        }
        QVERIFY2(covered == indent + 324 + 917, qPrintable(QString::number(r)));
    }
}

void TestGridHtmlExport::pageShapeAndStyles()
{
    // Accented letters test the UTF-8 output; "vuota" has every field empty.
    ExportFixture f({"Società|MI|Forlì|2024-03-01|", "vuota||||"});
    f.view->groupByColumn(f.prov, 0);
    const Page page = f.print(true);
    QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
    const QByteArray raw = contents(f.page());
    QVERIFY(raw.startsWith("<!DOCTYPE html>"));
    QCOMPARE(page.charset.toLower(), QStringLiteral("utf-8"));
    QVERIFY(raw.contains("Societ\xc3\xa0")); // written as UTF-8
    // The page title is the absolute path of the file written.
    QCOMPARE(page.title, QFileInfo(f.page()).absoluteFilePath());
    QCOMPARE(page.tableBorder, QStringLiteral("0"));
    QCOMPARE(page.tableSpacing, QStringLiteral("0"));
    QVERIFY(page.css.contains("white-space:nowrap"));
    QCOMPARE(raw.count("<table"), 1);
    QVERIFY(page.texts("r").contains("Società"));
    QVERIFY(page.texts("r").contains("Forlì"));
    // The group without a province comes first; its record's empty town is a non-breaking space.
    size_t first = 0;
    while (!page.rows[first].first)
        ++first;
    QCOMPARE(f.printedNames(page).value(0), QStringLiteral("vuota"));
    const Page::Cell *emptyTown = page.cellAt(first + 3, f.screenLeft(f.town));
    QVERIFY(emptyTown);
    QCOMPARE(emptyTown->text, QString(QChar(0xa0)));
    // The empty town must not come out as an escaped entity that a browser would show as text.
    QVERIFY(!raw.contains("&amp;nbsp;"));
    // Moves on to the first line of the next record, Società.
    while (!page.rows[++first].first) {
    }

    // One class per distinct look: all headers but Nome's share one, Nome's centres vertically.
    std::map<QString, QString> headerClass;
    for (size_t r = 0; r < page.rows.size(); ++r) {
        if (page.rows[r].cls != "h")
            continue;
        for (GridColumn *c : {f.nome, f.town, f.when}) {
            // Headers are matched by caption, so that other header lines starting at the same x
            // are passed over.
            if (const Page::Cell *cell = page.cellAt(r, f.screenLeft(c)); cell && cell->text == c->displayCaption())
                headerClass[c->objectName()] = cell->style;
        }
    }
    QCOMPARE(headerClass.size(), size_t(3));
    QCOMPARE(headerClass[f.town->objectName()], headerClass[f.when->objectName()]);
    QVERIFY(headerClass[f.nome->objectName()] != headerClass[f.town->objectName()]);
    const QString h = headerClass[f.town->objectName()];
    QVERIFY2(h.contains("font-weight:bold") && h.contains("color:#00008a") && h.contains("font-size:12px")
                 && h.contains("text-align:left") && h.contains("vertical-align:top"),
             qPrintable(h));
    QVERIFY(headerClass[f.nome->objectName()].contains("vertical-align:middle"));
    // Cells of Nome carry the tooltip background, the others none of it.
    const Page::Cell *name = page.cellAt(first + 1, f.screenLeft(f.nome));
    const Page::Cell *town = page.cellAt(first + 3, f.screenLeft(f.town));
    QVERIFY(name && town);
    QVERIFY(name->style != town->style);
    // The colour comes from the application palette, so it follows the platform style in use.
    const QString tooltip = "background-color:" + QApplication::palette().color(QPalette::ToolTipBase).name();
    QVERIFY2(name->style.contains(tooltip), qPrintable(name->style));
    QVERIFY(!town->style.contains(tooltip));
    QVERIFY(town->style.contains("font-weight:normal"));
    // No class is declared twice and every class used is declared.
    const QRegularExpression decl(QStringLiteral("td\\.(s\\d+)\\{([^}]*)\\}"));
    QStringList bodies;
    auto it = decl.globalMatch(page.css);
    while (it.hasNext())
        bodies << it.next().captured(2);
    // removeDuplicates returns how many it removed, so 0 means no two declared classes share a
    // look.
    QCOMPARE(bodies.removeDuplicates(), 0);
    for (const Page::Row &r : page.rows) {
        for (const Page::Cell &c : r.cells) {
            // Each class used on a cell must have a non-empty td rule of its own.
            QVERIFY2(c.cls.isEmpty() || !page.rule(c.cls).isEmpty(), qPrintable(c.cls));
            // Every cell gets a font, a background and nowrap through the cascade, whether or not
            // it has a class.
            QVERIFY2(c.style.contains("font-family:") && c.style.contains("background-color:")
                         && c.style.contains("white-space:nowrap"), qPrintable(c.style));
        }
    }
}

void TestGridHtmlExport::valuesAreEscaped()
{
    // Holds tags, quotes and ampersands that must come out as text, not markup.
    const QString nasty = QStringLiteral("<script>alert(\"x\")</script> & <b>R&D</b>");
    ExportFixture f({nasty + "|M<I|Mi & lano||", "rossi|MI|Milano||"});
    f.view->groupByColumn(f.prov, 0);
    f.view->band(1)->setCaption("Band <i>one</i> & co");
    f.town->setCaption("Località <u>");
    const Page page = f.print(true);
    QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
    QVERIFY(page.texts("r").contains(nasty));
    QVERIFY(page.texts("r").contains("Mi & lano"));
    QVERIFY(page.texts("g").contains("PR : M<")); // cut to the field's width
    QVERIFY(page.texts("b").contains("Band <i>one</i> & co"));
    QVERIFY(page.texts("h").contains("Località <u>"));
    const QByteArray raw = contents(f.page());
    // Raw markup from values, captions or band text must not reach the file; only its escaped form
    // may.
    QVERIFY(!raw.contains("<script"));
    QVERIFY(!raw.contains("<b>"));
    QVERIFY(!raw.contains("<i>"));
    QVERIFY(raw.contains("&lt;script&gt;"));
}

void TestGridHtmlExport::pagesForPaper_data()
{
    QTest::addColumn<bool>("allRows");
    QTest::addColumn<QString>("groups"); // field names
    QTest::addColumn<QString>("heading");
    QTest::newRow("list") << true << "" << "Lista";
    QTest::newRow("list grouped") << true << "Provincia" << "";
    // The heading carries markup, to show that it too is written as plain text.
    QTest::newRow("list grouped twice") << true << "Provincia Localita" << "Lista <b>x</b> & co";
    QTest::newRow("selected, grouped") << false << "Provincia Localita" << "Uno";
}

void TestGridHtmlExport::pagesForPaper()
{
    QFETCH(bool, allRows);
    QFETCH(QString, groups);
    QFETCH(QString, heading);
    ExportFixture f;
    int level = 0;
    for (const QString &g : groups.split(' ', Qt::SkipEmptyParts))
        f.view->groupByColumn(f.view->columnByField(g), level++);
    f.view->controller()->setAllGroupsExpanded(true);
    f.focusRecord("neri");
    const Page page = f.print(allRows, true, heading);
    QVERIFY2(page.error.isEmpty(), qPrintable(page.error));

    // The header rows repeat on every printed page: they and only they are the table's head.
    for (const Page::Row &r : page.rows)
        QCOMPARE(r.section == "thead", r.cls == "b" || r.cls == "h");
    // The four header lines sit in the head once, and the browser repeats them on each page.
    QCOMPARE(page.count("h"), 4);

    // One block per record, its group rows before it and the footers closing groups after it.
    std::map<int, QString> blocks;
    for (const Page::Row &r : page.rows) {
        if (r.section == "tbody")
            blocks[r.body] += r.first ? QStringLiteral("R") : r.cls;
    }
    const QRegularExpression block(QStringLiteral("^g*Rrrrf*$"));
    for (const auto &[index, shape] : blocks)
        QVERIFY2(block.match(shape).hasMatch(), qPrintable(QString::number(index) + ": " + shape));
    // One body for each printed record.
    QCOMPARE(int(blocks.size()), f.printedNames(page).size());
    QVERIFY2(page.styleOf({{"table", "grid"}, {"tbody", ""}}).contains("break-inside:avoid"), qPrintable(page.css));
    for (const Page::Row &r : page.rows)
        QVERIFY2(r.style.contains("break-inside:avoid") && r.style.contains("height:"), qPrintable(r.style));

    // Landscape, and the table scaled to what such a page prints across.
    QVERIFY(page.css.contains("@page{size:landscape"));
    const int width = std::accumulate(page.columns.begin(), page.columns.end(), 0);
    QVERIFY(width >= 1241);
    // The expected zoom is PrintableWidth divided by the table's width, written with four
    // decimals.
    const QString zoom = "zoom:" + QString::number(double(GridHtmlExport::PrintableWidth) / width, 'f', 4);
    QVERIFY2(page.css.contains(zoom), qPrintable(zoom));

    // The heading above the table, as plain text; none when none is given.
    QCOMPARE(page.headingSeen, !heading.isEmpty());
    QCOMPARE(page.heading, heading);
    QVERIFY(!contents(f.page()).contains("<b>"));
    QCOMPARE(page.title, QFileInfo(f.page()).absoluteFilePath());
}

void TestGridHtmlExport::unwritableTargetKeepsEarlierPage_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("replaced"); // the text comes from the component texts
    QTest::newRow("missing folder") << "missing" << false;
    QTest::newRow("missing folder, text replaced") << "missing" << true;
    QTest::newRow("read-only folder, read-only page") << "readonly" << false;
    QTest::newRow("disk full while writing") << "full" << false;
    QTest::newRow("name is a folder") << "folder" << false;
}

void TestGridHtmlExport::unwritableTargetKeepsEarlierPage()
{
    QFETCH(QString, how);
    QFETCH(bool, replaced);
    // The superuser ignores permissions, so the read-only case cannot fail for it.
    if (how == "readonly" && ::geteuid() == 0)
        QSKIP("the superuser writes into read-only folders");
    // 600 records make a page over 100 KiB, larger than the 64 KiB file-size limit used in the
    // "full" case.
    QStringList many;
    for (int i = 0; i < 600; ++i)
        many << QStringLiteral("nome %1|MI|Milano|2024-01-01|contatto").arg(i);
    ExportFixture f(many);
    f.print(true);
    const QByteArray earlier = contents(f.page());
    QVERIFY(earlier.size() > 100 * 1024);
    // Grouping and closing everything lets the test see whether a failed export still changed the
    // grid.
    f.view->groupByColumn(f.prov, 0);
    f.view->controller()->setAllGroupsExpanded(false);
    QCOMPARE(f.collapsedGroups(), 1);

    QString target = f.page();
    if (how == "missing")
        target = f.dir.filePath("nowhere/ChasLst.html");
    if (how == "folder") {
        QVERIFY(QDir(f.dir.path()).mkdir("Cartella.html"));
        target = f.dir.filePath("Cartella.txt"); // the extension makes it the folder's name
    }
    // The replacement is registered before the export, so the error message uses the replaced
    // text.
    if (replaced)
        ComponentTexts::registerReplacement(GridTexts::CannotCreateExportFile, "Impossibile creare il file !");
    const QString expected = replaced ? QStringLiteral("Impossibile creare il file !")
                                      : QStringLiteral("Can't create the export output file");
    QCOMPARE(ComponentTexts::text(GridTexts::CannotCreateExportFile), expected);

    // The limit is saved, and SIGXFSZ ignored, so that writing past the limit makes the write fail
    // instead of ending the process, as POSIX gives.
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QFile::Permissions permissions = QFile(f.dir.path()).permissions();
    if (how == "full") {
        rlimit small = before;
        small.rlim_cur = 64 * 1024;
        ::setrlimit(RLIMIT_FSIZE, &small);
    } else if (how == "readonly") {
        // The old page is made read-only, and the folder readable and searchable but not writable.
        QFile::setPermissions(f.page(), QFile::ReadOwner);
        QFile::setPermissions(f.dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    }
    QString error;
    try {
        GridHtmlExport::exportToFile(target, &f.grid, true, true, "html");
    } catch (const DataError &e) {
        error = e.message();
    }
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    QFile::setPermissions(f.dir.path(), permissions);
    QFile::setPermissions(f.page(), QFile::ReadOwner | QFile::WriteOwner);
    ComponentTexts::clearReplacements();

    QCOMPARE(error, expected);
    QCOMPARE(contents(f.page()), earlier);
    // Nothing half-written is left beside it.
    const QStringList left = QDir(f.dir.path()).entryList(QDir::Files);
    QCOMPARE(left, QStringList{"ChasLst.html"});
    // When the file cannot even be made, the grid stays as it was.
    if (how != "full")
        QCOMPARE(f.collapsedGroups(), 1);
}

void TestGridHtmlExport::secondPrintReplacesFirst()
{
    ExportFixture f;
    f.print(true);
    const QByteArray first = contents(f.page());
    f.focusRecord("alfa");
    const Page page = f.print(false);
    QCOMPARE(f.printedNames(page), QStringList{"alfa"});
    const QByteArray second = contents(f.page());
    QVERIFY(second.size() < first.size());
    QVERIFY(!second.contains("rossi"));
    QVERIFY(second.endsWith("</html>\n"));
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList{"ChasLst.html"});
}

void TestGridHtmlExport::readOnlyFolderTakesThePageInPlace()
{
    if (TestFiles::runningAsRoot())
        RERUN_UNPRIVILEGED("readOnlyFolderTakesThePageInPlace");
    ExportFixture f;
    f.print(true);
    const QByteArray first = contents(f.page());
    f.focusRecord("alfa");
    // The folder can no longer take new files, but the page itself stays writable, so the print
    // has to write over it where it stands.
    QFile::setPermissions(f.dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    QString error;
    try {
        f.print(false);
    } catch (const DataError &e) {
        error = e.message();
    }
    // Write access comes back before the checks, so the temporary folder can still be removed.
    QFile::setPermissions(f.dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(error, QString());
    const QByteArray second = contents(f.page());
    QVERIFY(second.size() < first.size());
    QVERIFY(second.endsWith("</html>\n"));
}

void TestGridHtmlExport::gridWithoutView()
{
    // A bare control has no level to export, so the export must refuse before creating any file.
    GridControl bare;
    QTemporaryDir dir;
    QString error;
    try {
        GridHtmlExport::exportToFile(dir.filePath("x.html"), &bare, true, true, "html");
    } catch (const DataError &e) {
        error = e.message();
    }
    QCOMPARE(error, ComponentTexts::text(GridTexts::ExportActiveLevelMissing));
    QVERIFY(!QFile::exists(dir.filePath("x.html")));
}

// Uses a full application, not a GUI-less one, because the tests read the palette and drive
// widgets.
QTEST_MAIN(TestGridHtmlExport)
#include "tst_gridhtmlexport.moc"
