/*
 * Binds a line edit to a date-time field through FieldDataLink. showField() puts the field into
 * the box, and writeField() reads the box back, throwing DataError for a text that is not a date.
 * Leaving the box updates the record; on a DataError the link is reset and the message shown. The
 * table's short date and long time formats become a fixed-width pattern and an input mask, or free
 * text read by the regional settings when no mask fits. A calendar popup built on first use, and
 * its Today/Now button, feed their picks through setValueByUser(), which starts the record's edit
 * as typing does.
 */
#include "DBDateEdit.h"

#include "CommandGuard.h"
#include "MessageBoxes.h"
#include "StyleIconEngine.h"

#include "platform/memdata/DataError.h"
#include "platform/memdata/DataSource.h"
#include "platform/memdata/DateTimeKey.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"
#include "platform/texts/ComponentTexts.h"
#include "platform/texts/EditorTexts.h"

#include <QAction>
#include <algorithm>
#include <QCalendarWidget>
#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// A date or time pattern with every part at a fixed width, so that a digit mask fits it; an
// empty result when the pattern holds parts a mask cannot take (names, 12-hour clock, quotes).
QString fixedWidthPattern(const QString &pattern)
{
    QString out;
    // Walks the pattern in runs of one repeated character. Example: "d/M/yy" gives the runs d, /,
    // M, / and yy and becomes "dd/MM/yyyy". "dddd", a day name, gives an empty result.
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        i += run;
        switch (c.unicode()) {
        case u'd':
        case u'M':
            if (run > 2)
                return QString();
            out += QString(2, c);
            break;
        case u'y': out += QStringLiteral("yyyy"); break;   // the table shows four-digit years
        case u'H':
        case u'm':
        case u's':
            if (run > 2)
                return QString();
            out += QString(2, c);
            break;
        default:
            // Any other letter, such as a lower-case h or AP, and any quote make the pattern
            // impossible to mask.
            if (c.isLetter() || c == u'\'')
                return QString();
            // Separators keep their run length unchanged.
            out += QString(run, c);
            break;
        }
    }
    return out;
}

QString maskOf(const QString &pattern)
{
    // Characters that QLineEdit's input mask treats as meta characters get a backslash, so they
    // appear literally.
    static const QString metaCharacters = QStringLiteral("AaNnXx90Dd#HhBb><![]{};\\");
    QString mask;
    for (const QChar c : pattern) {
        if (c.isLetter()) {
            // Each pattern letter becomes one digit place. Example: "dd/MM/yyyy" becomes
            // "00/00/0000".
            mask += u'0';
        } else {
            if (metaCharacters.contains(c))
                mask += u'\\';
            mask += c;
        }
    }
    return mask;
}

// The mask's blank character fills the places not yet typed; shownValue() looks for it to spot an
// incomplete date or time.
constexpr QChar Blank = u'_';

} // namespace

DBDateEdit::DBDateEdit(QWidget *parent) : QLineEdit(parent)
{
    m_link.setOnDataChange([this] { showField(); });
    m_link.setOnUpdateData([this] { writeField(); });
    connect(this, &QLineEdit::textEdited, this, &DBDateEdit::userEdited);

    // The trailing arrow action opens the calendar.
    QAction *drop = addAction(StyleIconEngine::icon(this, QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    drop->setObjectName(QStringLiteral("DropDown"));
    // Its button is read by this text; the face shows only the arrow.
    drop->setText(ComponentTexts::text(EditorTexts::DateDropDown));
    connect(drop, &QAction::triggered, this, &DBDateEdit::showPopup);

    // The mask is built now from the settings of an unbound box; showField() builds it again once
    // the table's formats differ from these.
    applyFormat();
}

// Made when first asked for: a calendar costs more to build than the rest of a dialog's boxes.
void DBDateEdit::ensurePopup()
{
    if (m_popup)
        return;
    // As a Qt::Popup, the frame takes focus from the box when shown; focusOutEvent() recognises
    // that move by its focus reason.
    m_popup = new QFrame(this, Qt::Popup);
    m_popup->setObjectName(QStringLiteral("CalendarPopup"));
    m_popup->setFrameShape(QFrame::Box);
    auto *layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(2, 2, 2, 2);
    m_calendar = new QCalendarWidget(m_popup);
    m_calendar->setObjectName(QStringLiteral("Calendar"));
    m_calendar->setGridVisible(true);
    layout->addWidget(m_calendar);
    m_popupButton = new QPushButton(m_popup);
    layout->addWidget(m_popupButton, 0, Qt::AlignHCenter);
    connect(m_calendar, &QCalendarWidget::clicked, this, &DBDateEdit::calendarPicked);
    // Both a click and activation, by Enter or double-click, count as picking a date.
    connect(m_calendar, &QCalendarWidget::activated, this, &DBDateEdit::calendarPicked);
    connect(m_popupButton, &QPushButton::clicked, this, &DBDateEdit::popupButtonClicked);
    namePopupButton();
}

void DBDateEdit::namePopupButton()
{
    // There is no button before the popup is built; ensurePopup() names it when it makes it.
    if (!m_popupButton)
        return;
    // A date-time box offers Now and a date-only box offers Today. applyFormat() calls this, so
    // the name follows a change of kind.
    const bool now = m_kind == Kind::DateTime;
    m_popupButton->setObjectName(now ? QStringLiteral("NowButton") : QStringLiteral("TodayButton"));
    m_popupButton->setText(ComponentTexts::text(now ? EditorTexts::DateNow : EditorTexts::DateToday));
}

void DBDateEdit::setDataSource(DataSource *source)
{
    m_link.setDataSource(source);
}

void DBDateEdit::setDataField(const QString &name)
{
    m_link.setFieldName(name);
}

void DBDateEdit::setKind(Kind kind)
{
    if (m_kind == kind)
        return;
    m_kind = kind;
    // The kind changes the mask, so the field is shown again in the new layout.
    applyFormat();
    showField();
}

const RegionalSettings &DBDateEdit::regional() const
{
    // A box not bound to a table uses default-constructed settings.
    static const RegionalSettings unbound;
    const MemTable *t = m_link.table();
    return t ? t->regionalSettings() : unbound;
}

void DBDateEdit::applyFormat()
{
    const RegionalSettings &settings = regional();
    // The table's raw formats are kept so that showField() can tell when they change and rebuild
    // the mask.
    m_regionalDate = settings.shortDateFormat();
    m_regionalTime = settings.longTimeFormat();
    m_dateFormat = fixedWidthPattern(settings.shortDateFormat());
    m_timeFormat = m_kind == Kind::DateTime ? fixedWidthPattern(settings.longTimeFormat()) : QString();
    // A mask is used only if the date format, and for a date-time box the time format as well,
    // could be made fixed-width; otherwise the box takes free text.
    m_masked = !m_dateFormat.isEmpty() && (m_kind == Kind::Date || !m_timeFormat.isEmpty());
    // While m_loading is set, userEdited() ignores any text change, so changing the mask cannot
    // start an edit.
    m_loading = true;
    if (m_masked) {
        const QString pattern = m_kind == Kind::Date ? m_dateFormat : m_dateFormat + u' ' + m_timeFormat;
        // The ";_" suffix sets the blank character. Example: "00/00/0000 00:00:00;_".
        setInputMask(maskOf(pattern) + u';' + Blank);
    } else {
        setInputMask(QString());
    }
    m_loading = false;
    namePopupButton();
}

void DBDateEdit::showValue(const QDateTime &value)
{
    m_loading = true;
    if (!value.isValid())
        setText(QString());
    else if (m_masked)
        setText(value.toString(m_kind == Kind::Date ? m_dateFormat : m_dateFormat + u' ' + m_timeFormat));
    else
        setText(regional().format(DateTimeKey::fromDateTime(value)));
    m_loading = false;
}

void DBDateEdit::showField()
{
    const RegionalSettings &settings = regional();
    // The table's formats can change after the box was bound, so they are compared on every show.
    if (settings.shortDateFormat() != m_regionalDate || settings.longTimeFormat() != m_regionalTime)
        applyFormat();
    const MemField *f = m_link.field();
    showValue(f && !f->isNull() ? f->asDateTime() : QDateTime());
}

std::optional<QDateTime> DBDateEdit::shownValue() const
{
    // With a mask, displayText() keeps blanks at fixed places, so the date and time parts can be
    // cut out by position.
    const QString shown = m_masked ? displayText() : text().trimmed();
    // A box with no digit at all counts as empty, which yields an invalid QDateTime rather than
    // nullopt.
    if (!std::any_of(shown.begin(), shown.end(), [](QChar c) { return c.isDigit(); }))
        return QDateTime();
    if (!m_masked) {
        const std::optional<qint64> key = regional().parse(shown);
        if (!key)
            return std::nullopt;
        return DateTimeKey::toDateTime(*key);
    }
    // With the date pattern dd/MM/yyyy, the first 10 characters are the date, and the time starts
    // at 11, after the space.
    const QString datePart = shown.left(m_dateFormat.size());
    if (datePart.contains(Blank))
        return std::nullopt;
    const QDate date = QDate::fromString(datePart, m_dateFormat);
    if (!date.isValid())
        return std::nullopt;
    QTime time(0, 0);
    if (m_kind == Kind::DateTime) {
        const QString timePart = shown.mid(m_dateFormat.size() + 1);
        // A time part with no digits stays at midnight; a partly filled time part is an error.
        const bool blank = std::none_of(timePart.begin(), timePart.end(), [](QChar c) { return c.isDigit(); });
        if (!blank) {
            if (timePart.contains(Blank))
                return std::nullopt;
            time = QTime::fromString(timePart, m_timeFormat);
            if (!time.isValid())
                return std::nullopt;
        }
    }
    return DateTimeKey::wallClock(date, time);
}

void DBDateEdit::writeField()
{
    MemField *f = m_link.field();
    if (!f)
        return;
    const std::optional<QDateTime> value = shownValue();
    // This is thrown out of the link's update; focusOutEvent() catches the DataError, resets the
    // link and shows the message.
    if (!value)
        throw DataError(ComponentTexts::text(EditorTexts::InvalidDate));
    if (!value->isValid())
        f->clear();
    else if (m_kind == Kind::Date)
        f->setAsDateTime(DateTimeKey::wallClock(value->date(), QTime(0, 0)));
    else
        f->setAsDateTime(*value);
}

void DBDateEdit::userEdited()
{
    // Text that the box sets itself must not start an edit of the record.
    if (m_loading)
        return;
    // Typing starts the edit of the record; a record that cannot be edited says so here.
    CommandGuard::run([this] {
        if (m_link.startEdit())
            m_link.setModified();
    });
}

void DBDateEdit::setValueByUser(const QDateTime &value)
{
    // A date-only value is cut to midnight first. showValue() sets the text while m_loading is
    // set, so userEdited() is called here to start the edit.
    showValue(m_kind == Kind::Date && value.isValid() ? DateTimeKey::wallClock(value.date(), QTime(0, 0)) : value);
    userEdited();
}

void DBDateEdit::showPopup()
{
    ensurePopup();
    const std::optional<QDateTime> value = shownValue();
    // An empty or unreadable box opens the calendar on today.
    m_calendar->setSelectedDate(value && value->isValid() ? value->date() : DateTimeKey::now().date());
    m_popup->adjustSize();
    // Opens just below the box's bottom-left corner.
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
    m_calendar->setFocus();
}

void DBDateEdit::hidePopup()
{
    if (m_popup)
        m_popup->hide();
}

void DBDateEdit::calendarPicked(QDate date)
{
    const std::optional<QDateTime> shown = shownValue();
    // A date-time box keeps the time already shown; otherwise the time is midnight.
    const QTime time = m_kind == Kind::DateTime && shown && shown->isValid() ? shown->time() : QTime(0, 0);
    hidePopup();
    setValueByUser(DateTimeKey::wallClock(date, time));
}

void DBDateEdit::popupButtonClicked()
{
    hidePopup();
    const QDateTime now = DateTimeKey::now();
    // The time is rebuilt from hour, minute and second only, which drops milliseconds.
    const QTime time = m_kind == Kind::Date ? QTime(0, 0) : QTime(now.time().hour(), now.time().minute(), now.time().second());
    setValueByUser(DateTimeKey::wallClock(now.date(), time));
}

void DBDateEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Focus moving into the calendar popup must not write the record; otherwise a half-typed date
    // would be refused while the user is still picking one.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    try {
        m_link.updateRecordNow();
    } catch (const DataError &error) {
        m_link.reset();
        MessageBoxes::showError(error.message(), this);
    }
}

void DBDateEdit::keyPressEvent(QKeyEvent *event)
{
    const bool dropKey = event->key() == Qt::Key_F4
        || ((event->modifiers() & Qt::AltModifier) && event->key() == Qt::Key_Down);
    if (dropKey) {
        showPopup();
        event->accept();
        return;
    }
    // Escape resets the link only when there is a change to undo; otherwise the key goes to the
    // line edit as usual.
    if (event->key() == Qt::Key_Escape && m_link.isModified()) {
        m_link.reset();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
