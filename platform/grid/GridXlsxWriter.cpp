#include "GridXlsxWriter.h"

#include "platform/memdata/DataError.h"
#include "platform/memdata/DateTimeKey.h"
#include "platform/texts/ComponentTexts.h"
#include "platform/texts/GridTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Excel's own limits: a cell holds at most 32,767 characters.
constexpr int MaximumCellText = 32767;

// What a pixel width on screen is in the sheet's character widths (7 pixels a character, with
// 5 of padding, for the sheet's default font).
double sheetWidth(int pixels)
{
    return std::max(1.0, (pixels - 5) / 7.0);
}

} // namespace

GridXlsxWriter::GridXlsxWriter(const QString &fileName, const QString &shortDateFormat, const QString &longTimeFormat)
    : m_fileName(fileName), m_dateFormat(numberFormat(shortDateFormat).toUtf8()),
      m_dateTimeFormat(numberFormat(shortDateFormat + QLatin1Char(' ') + longTimeFormat).toUtf8())
{
}

GridXlsxWriter::~GridXlsxWriter()
{
    cancel();
}

QString GridXlsxWriter::numberFormat(const QString &qtFormat)
{
    // Month and minute are both 'm' there; the sheet tells them apart by what stands around them,
    // as it does for its own formats. AM/PM keeps hours in twelve.
    QString out;
    for (qsizetype i = 0; i < qtFormat.size(); ++i) {
        const QChar c = qtFormat.at(i);
        if (c == QLatin1Char('\'')) {
            const qsizetype end = qtFormat.indexOf(QLatin1Char('\''), i + 1);
            const QString literal = qtFormat.mid(i + 1, (end < 0 ? qtFormat.size() : end) - i - 1);
            out += QLatin1Char('"') + literal + QLatin1Char('"');
            i = end < 0 ? qtFormat.size() : end;
        } else if (c == QLatin1Char('M')) {
            out += QLatin1Char('m');
        } else if (c == QLatin1Char('H')) {
            out += QLatin1Char('h');
        } else if (c == QLatin1Char('z')) {
            out += QLatin1Char('0');
        } else if ((c == QLatin1Char('A') || c == QLatin1Char('a')) && i + 1 < qtFormat.size()
                   && (qtFormat.at(i + 1) == QLatin1Char('P') || qtFormat.at(i + 1) == QLatin1Char('p'))) {
            out += QStringLiteral("AM/PM");
            ++i;
        } else if (c.isLetter() && QStringLiteral("dyhms").contains(c)) {
            out += c;
        } else if (c.isLetter()) {
            out += QLatin1Char('\\') + c;
        } else {
            out += c;
        }
    }
    return out;
}

void GridXlsxWriter::fail(const QString &reason)
{
    cancel();
    throw DataError(ComponentTexts::text(GridTexts::CannotWriteExportFile).arg(QDir::toNativeSeparators(m_fileName), reason));
}

void GridXlsxWriter::check(int error)
{
    if (error != LXW_NO_ERROR)
        fail(QString::fromUtf8(lxw_strerror(lxw_error(error))));
}

void GridXlsxWriter::begin(const std::vector<GridExportColumn> &columns)
{
    // A name of its own beside the file, so that the rename that ends the work stays in one folder.
    {
        QTemporaryFile part(m_fileName + QStringLiteral(".XXXXXX.part"));
        part.setAutoRemove(false);
        if (!part.open())
            fail(part.errorString());
        m_partName = part.fileName();
    }
    const QByteArray folder = QFile::encodeName(QFileInfo(m_fileName).absolutePath());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char *>(folder.constData());
    options.use_zip64 = LXW_TRUE;
    m_book = workbook_new_opt(QFile::encodeName(m_partName).constData(), &options);
    if (!m_book)
        fail(QString::fromLocal8Bit(std::strerror(errno ? errno : EIO)));
    m_sheet = workbook_add_worksheet(m_book, "Chiamate");
    lxw_format *header = workbook_add_format(m_book);
    format_set_bold(header);
    m_dateCell = workbook_add_format(m_book);
    format_set_num_format(m_dateCell, m_dateFormat.constData());
    m_dateTimeCell = workbook_add_format(m_book);
    format_set_num_format(m_dateTimeCell, m_dateTimeFormat.constData());
    m_columns = columns;
    for (int c = 0; c < int(columns.size()); ++c) {
        check(worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c), sheetWidth(columns[size_t(c)].width), nullptr));
        check(worksheet_write_string(m_sheet, 0, lxw_col_t(c), columns[size_t(c)].caption.toUtf8().constData(), header));
    }
    worksheet_freeze_panes(m_sheet, 1, 0);
    m_row = 1;
    m_column = 0;
}

void GridXlsxWriter::text(QStringView text)
{
    if (!text.isEmpty()) {
        const QByteArray utf8 = text.left(MaximumCellText).toUtf8();
        check(worksheet_write_string(m_sheet, lxw_row_t(m_row), lxw_col_t(m_column), utf8.constData(), nullptr));
    }
    ++m_column;
}

void GridXlsxWriter::dateTime(qint64 key, QStringView regional)
{
    if (key == DateTimeKey::Null) {
        ++m_column;
        return;
    }
    const QDate date = DateTimeKey::date(key);
    // The sheet's dates run from 1900 to 9999; others stay as the list shows them.
    if (date.year() < 1900 || date.year() > 9999) {
        text(regional);
        return;
    }
    const int ms = DateTimeKey::msOfDay(key);
    lxw_datetime when{date.year(), date.month(), date.day(), ms / 3600000, ms / 60000 % 60, (ms % 60000) / 1000.0};
    const bool dateOnly = m_columns[size_t(m_column)].kind == GridExportColumn::Kind::Date;
    check(worksheet_write_datetime(m_sheet, lxw_row_t(m_row), lxw_col_t(m_column), &when,
                                   dateOnly ? m_dateCell : m_dateTimeCell));
    ++m_column;
}

void GridXlsxWriter::endRow()
{
    ++m_row;
    m_column = 0;
}

void GridXlsxWriter::finish()
{
    if (!m_columns.empty())
        check(worksheet_autofilter(m_sheet, 0, 0, lxw_row_t(m_row - 1), lxw_col_t(m_columns.size() - 1)));
    lxw_workbook *book = m_book;
    m_book = nullptr;
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR)
        fail(QString::fromUtf8(lxw_strerror(closed)));
    // On disk before it takes the old file's place.
    const QByteArray part = QFile::encodeName(m_partName);
    const int fd = ::open(part.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        fail(QString::fromLocal8Bit(std::strerror(error)));
    }
    ::close(fd);
    if (std::rename(part.constData(), QFile::encodeName(m_fileName).constData()) != 0)
        fail(QString::fromLocal8Bit(std::strerror(errno)));
    m_partName.clear();
}

void GridXlsxWriter::cancel()
{
    if (m_book) {
        // Closing is the only way to free a workbook; what it writes goes with the part file.
        workbook_close(m_book);
        m_book = nullptr;
    }
    if (!m_partName.isEmpty())
        QFile::remove(m_partName);
    m_partName.clear();
}
