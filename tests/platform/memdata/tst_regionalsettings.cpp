/*
 * Tests RegionalSettings, which takes its date and time patterns from a locale name, a QLocale or
 * two explicit patterns, renders a DateTimeKey value as text or as bytes, and reads text or bytes
 * back either exactly or leniently. Each check is a QTest data-driven pair: the _data slot fills a
 * table and the slot of the same name runs once per row. Values are built with the key helper, so
 * expected results stay readable as calendar parts. The round-trip checks tie the writers (format,
 * appendFormatted, formatTo) to the readers (parseExact, parse), so a change to one side shows up
 * as a mismatch on the other.
 */
#include "platform/memdata/DateTimeKey.h"
#include "platform/memdata/RegionalSettings.h"

#include "platform/memdata/AnsiCodec.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QTest>

class tst_RegionalSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formatsFromLocale_data();
    void formatsFromLocale();
    void render_data();
    void render();
    void readsBackWhatItWrites_data();
    void readsBackWhatItWrites();
    void everyLocaleReadsBackWhatItWrites_data();
    void everyLocaleReadsBackWhatItWrites();
    void patternsCleaned_data();
    void patternsCleaned();
    void exactReading_data();
    void exactReading();
    void parsesLeniently_data();
    void parsesLeniently();
    void exactReadingTakesOnlyWrittenTexts_data();
    void exactReadingTakesOnlyWrittenTexts();
    void refuses_data();
    void refuses();
    void bytesAndTextAgree();
};

static qint64 key(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return DateTimeKey::fromParts(QDate(y, mo, d), ((h * 60 + mi) * 60 + s) * 1000 + ms);
}

void tst_RegionalSettings::formatsFromLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    // An encoding suffix such as .UTF-8 must not change the patterns; the C, POSIX and C.UTF-8
    // names and an empty name all fall back to the same day-first, 24-hour patterns as the Italian
    // row.
    QTest::newRow("italian") << "it_IT.UTF-8" << "dd/MM/yyyy" << "HH:mm:ss";
    QTest::newRow("american") << "en_US.UTF-8" << "M/d/yyyy" << "h:mm:ss AP";
    QTest::newRow("german") << "de_DE" << "dd.MM.yyyy" << "HH:mm:ss";
    QTest::newRow("C") << "C" << "dd/MM/yyyy" << "HH:mm:ss";
    QTest::newRow("POSIX") << "POSIX" << "dd/MM/yyyy" << "HH:mm:ss";
    QTest::newRow("C.UTF-8") << "C.UTF-8" << "dd/MM/yyyy" << "HH:mm:ss";
    QTest::newRow("unset") << "" << "dd/MM/yyyy" << "HH:mm:ss";
}

void tst_RegionalSettings::formatsFromLocale()
{
    QFETCH(QString, locale);
    const RegionalSettings r = RegionalSettings::fromLocaleName(locale);
    QTEST(r.shortDateFormat(), "date");
    QTEST(r.longTimeFormat(), "time");
}

void tst_RegionalSettings::render_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("text");
    // Milliseconds are never written; a value less than one second past midnight renders as the
    // date alone (999 ms still does), while one whole second brings the time back; in 12-hour form
    // noon is 12 PM and ten past midnight is 12:10 AM; Null renders as an empty string.
    QTest::newRow("seconds shown, ms hidden") << "it_IT" << key(2024, 3, 25, 9, 15, 30, 250) << "25/03/2024 09:15:30";
    QTest::newRow("midnight is the date alone") << "it_IT" << key(2024, 3, 25) << "25/03/2024";
    QTest::newRow("ms past midnight still the date") << "it_IT" << key(2024, 3, 25, 0, 0, 0, 999) << "25/03/2024";
    QTest::newRow("one second past midnight") << "it_IT" << key(2024, 3, 25, 0, 0, 1) << "25/03/2024 00:00:01";
    QTest::newRow("american afternoon") << "en_US" << key(2024, 3, 5, 14, 30, 5) << "3/5/2024 2:30:05 PM";
    QTest::newRow("american noon") << "en_US" << key(2024, 3, 5, 12, 0, 5) << "3/5/2024 12:00:05 PM";
    QTest::newRow("american after midnight") << "en_US" << key(2024, 3, 5, 0, 10, 0) << "3/5/2024 12:10:00 AM";
    QTest::newRow("german") << "de_DE" << key(2031, 1, 5, 8, 4, 9) << "05.01.2031 08:04:09";
    QTest::newRow("null is empty") << "it_IT" << DateTimeKey::Null << "";
}

void tst_RegionalSettings::render()
{
    QFETCH(QString, locale);
    QFETCH(qint64, value);
    QFETCH(QString, text);
    const RegionalSettings r = RegionalSettings::fromLocaleName(locale);
    QCOMPARE(r.format(value), text);
    QByteArray bytes;
    // The byte writer must agree with the text writer; reading the bytes as Latin-1 gives the
    // expected string for these locales.
    r.appendFormatted(bytes, value);
    QCOMPARE(QString::fromLatin1(bytes), text);
}

void tst_RegionalSettings::readsBackWhatItWrites_data()
{
    QTest::addColumn<QString>("locale");
    for (const char *l : {"it_IT", "en_US", "de_DE", "sv_SE", "fi_FI", "C"})
        QTest::newRow(l) << l;
}

void tst_RegionalSettings::readsBackWhatItWrites()
{
    QFETCH(QString, locale);
    const RegionalSettings r = RegionalSettings::fromLocaleName(locale);
    // Covers the leap day 2000-02-29 at midnight (date alone), one second past midnight, noon, and
    // 00:30, which 12-hour locales write as 12:30 AM.
    for (qint64 v : {key(2024, 3, 25, 14, 30, 5), key(1999, 12, 31, 23, 59, 59), key(2000, 2, 29),
                     key(2024, 1, 1, 0, 0, 1), key(2024, 7, 4, 12, 0, 0), key(2024, 7, 4, 0, 30, 0)}) {
        const QString text = r.format(v);
        const std::optional<qint64> back = r.parse(text);
        QVERIFY2(back.has_value(), qPrintable(text));
        QCOMPARE(*back, v);
    }
}

void tst_RegionalSettings::everyLocaleReadsBackWhatItWrites_data()
{
    QTest::addColumn<QLocale>("locale");
    // One row for each locale Qt knows; the index in the row name keeps the names apart even where
    // two locales give the same name().
    const QList<QLocale> all = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    for (qsizetype i = 0; i < all.size(); ++i)
        QTest::addRow("%d %s", int(i), qPrintable(all[i].name())) << all[i];
}

// Text -> value -> text, through the screen's text form and through the archive's bytes.
void tst_RegionalSettings::everyLocaleReadsBackWhatItWrites()
{
    QFETCH(QLocale, locale);
    const RegionalSettings r = RegionalSettings::fromLocale(locale);
    // The values span 1901 to 2049 and include midnight, one second after it, noon, and hours on
    // both sides of noon, so date-only output and both halves of a 12-hour clock are exercised.
    const qint64 values[] = {key(2026, 1, 1), key(2026, 12, 31, 12, 0, 0), key(2026, 12, 31, 23, 59, 59),
                             key(2026, 1, 1, 0, 0, 1), key(2026, 5, 3, 1, 2, 3), key(2026, 11, 25, 13, 45, 10),
                             key(1999, 10, 10, 10, 10, 10), key(2049, 12, 31, 0, 30, 0), key(1950, 1, 1, 11, 59, 59),
                             key(1901, 2, 28, 22, 0, 0)};
    for (qint64 v : values) {
        const QString text = r.format(v);
        const QByteArray bytes = [&] { QByteArray b; r.appendFormatted(b, v); return b; }();
        // The failure message carries both patterns and the text, so a failing locale can be
        // diagnosed from the log alone.
        const QByteArray context = (r.shortDateFormat() + u" | " + r.longTimeFormat() + u" | " + text).toUtf8();
        QVERIFY2(AnsiCodec::toUnicode(bytes) == text, context.constData()); // nothing lost to "?"
        // The save's own writer, straight into its buffer.
        QByteArray buffer(r.maxFormattedSize(), '\0');
        const char *end = r.formatTo(buffer.data(), v);
        QVERIFY2(QByteArrayView(buffer.constData(), end - buffer.constData()) == bytes, context.constData());
        // The exact and the lenient reader must both take the written form, from the text and from
        // the bytes alike.
        QVERIFY2(r.parseExact(text) == v, context.constData());
        QVERIFY2(r.parse(text) == v, context.constData());
        QVERIFY2(r.parseExact(bytes) == v, context.constData());
        QVERIFY2(r.parse(bytes) == v, context.constData());
        // Lenient reading of the bytes, rendered again, must give back the same text.
        QCOMPARE(r.format(*r.parse(bytes)), text);
    }
}

void tst_RegionalSettings::patternsCleaned_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("text");
    const qint64 v = key(2026, 12, 11, 14, 29, 18);
    // The expected patterns show what cleaning keeps: time-zone parts and words outside the code
    // page are dropped, quoted literals such as 'h' and 'min' stay, and the period-of-the-day B
    // stays, so 14:29:18 renders as PM2:29:18 under zh_TW.
    QTest::newRow("zone in brackets") << "es_ES" << "d/M/yyyy" << "H:mm:ss" << v << "11/12/2026 14:29:18";
    QTest::newRow("zone after a comma") << "be_BY" << "d.MM.yyyy" << "HH:mm:ss" << v << "11.12.2026 14:29:18";
    QTest::newRow("zone first") << "zh_CN" << "yyyy/M/d" << "HH:mm:ss" << v << "2026/12/11 14:29:18";
    QTest::newRow("literal after the year") << "hu_HU" << "yyyy. MM. dd." << "H:mm:ss" << v << "2026. 12. 11. 14:29:18";
    QTest::newRow("AM/PM first, words outside the code page") << "ko_KR" << "yyyy. M. d." << "HH:mm:ss" << v << "2026. 12. 11. 14:29:18";
    QTest::newRow("words in the time") << "fr_CA" << "yyyy-MM-dd" << "HH 'h' mm 'min' ss 's'" << v << "2026-12-11 14 h 29 min 18 s";
    QTest::newRow("period of the day") << "zh_TW" << "yyyy/M/d" << "Bh:mm:ss" << v << "2026/12/11 PM2:29:18";
    QTest::newRow("Cyrillic letters") << "bg_BG" << "dd/MM/yyyy" << "HH:mm:ss" << v << "11/12/2026 14:29:18";
    QTest::newRow("Japanese") << "ja_JP" << "yyyy/MM/dd" << "HH:mm:ss" << v << "2026/12/11 14:29:18";
    QTest::newRow("direction marks") << "ar_EG" << "d/M/yyyy" << "h:mm:ss AP" << v << "11/12/2026 2:29:18 PM";
}

void tst_RegionalSettings::patternsCleaned()
{
    QFETCH(QString, locale);
    QFETCH(qint64, value);
    const RegionalSettings r = RegionalSettings::fromLocaleName(locale);
    // QTEST compares against the column of that name in the current row.
    QTEST(r.shortDateFormat(), "date");
    QTEST(r.longTimeFormat(), "time");
    QTEST(r.format(value), "text");
}

void tst_RegionalSettings::exactReading_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("exact");
    // Exact reading takes only what format would produce: leading zeros as the pattern asks,
    // midnight as the date alone (so 00:00:00 is refused), no surrounding blanks, and in 12-hour
    // form the marker is required and a 24-hour hour is refused.
    QTest::newRow("as written") << "it_IT" << "05/03/2026 14:29:18" << true;
    QTest::newRow("the date alone") << "it_IT" << "05/03/2026" << true;
    QTest::newRow("no leading zero") << "it_IT" << "5/3/2026 14:29:18" << false;
    QTest::newRow("midnight written out") << "it_IT" << "05/03/2026 00:00:00" << false;
    QTest::newRow("without seconds") << "it_IT" << "05/03/2026 14:29" << false;
    QTest::newRow("blank before") << "it_IT" << " 05/03/2026" << false;
    QTest::newRow("American, as written") << "en_US" << "3/5/2026 2:29:18 PM" << true;
    QTest::newRow("American, leading zero") << "en_US" << "03/05/2026 2:29:18 PM" << false;
    QTest::newRow("American, 24-hour") << "en_US" << "3/5/2026 14:29:18" << false;
    QTest::newRow("American, no marker") << "en_US" << "3/5/2026 2:29:18" << false;
    QTest::newRow("day and month swapped") << "en_US" << "25/03/2026" << false;
}

void tst_RegionalSettings::exactReading()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, exact);
    const RegionalSettings r = RegionalSettings::fromLocaleName(locale);
    QCOMPARE(r.parseExact(text).has_value(), exact);
    // The same text, converted to the code-page bytes, must be taken or refused just as the
    // QString is.
    QCOMPARE(r.parseExact(AnsiCodec::fromUnicode(text)).has_value(), exact);
    if (exact)
        QCOMPARE(r.format(*r.parseExact(text)), text);
}

void tst_RegionalSettings::parsesLeniently_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value");
    // Lenient reading lets fields drop leading zeros and trailing time parts, keeps up to three
    // millisecond digits, trims blanks, maps two-digit years into 1950–2049 (50 gives 1950, 49
    // gives 2049, 75 gives 1975) and adds 12 hours for PM, so 10:00 PM becomes 22:00.
    QTest::newRow("no leading zeros") << "5/1/2031 8:4:9" << key(2031, 1, 5, 8, 4, 9);
    QTest::newRow("without seconds") << "25/03/2024 14:30" << key(2024, 3, 25, 14, 30);
    QTest::newRow("hour only") << "25/03/2024 14" << key(2024, 3, 25, 14);
    QTest::newRow("milliseconds kept") << "25/03/2024 14:30:05.750" << key(2024, 3, 25, 14, 30, 5, 750);
    QTest::newRow("surrounding blanks") << "  25/03/2024 14:30:05 " << key(2024, 3, 25, 14, 30, 5);
    QTest::newRow("two-digit year, this century") << "25/03/24" << key(2024, 3, 25);
    QTest::newRow("two-digit year, last century") << "25/03/75" << key(1975, 3, 25);
    QTest::newRow("window starts at 1950") << "1/1/50" << key(1950, 1, 1);
    QTest::newRow("window ends at 2049") << "31/12/49" << key(2049, 12, 31);
    QTest::newRow("a marker of the afternoon is understood") << "25/03/2024 10:00 PM" << key(2024, 3, 25, 22);
    QTest::newRow("leap day") << "29/02/2024" << key(2024, 2, 29);
}

void tst_RegionalSettings::parsesLeniently()
{
    QFETCH(QString, text);
    // A default-constructed RegionalSettings is used; the rows show it reads the day before the
    // month.
    const std::optional<qint64> v = RegionalSettings().parse(text);
    QVERIFY(v.has_value());
    QTEST(*v, "value");
}

void tst_RegionalSettings::refuses_data()
{
    QTest::addColumn<QString>("text");
    // Each text breaks one rule: day, month, hour, minute or second out of range, 29 February in
    // the non-leap year 2023, the wrong separator, trailing or missing characters, a five-digit
    // year, 13 with PM, or four millisecond digits.
    for (const char *t : {"hello", "32/01/2024", "29/02/2023", "01/13/2024", "25/03/2024 24:00:00",
                          "25/03/2024 10:60", "25/03/2024 10:00:61", "25-03-2024", "25/03/2024x",
                          "2024", "/03/2024", "25/03/20245", "25/03/2024 13:00 PM",
                          "25/03/2024 10:00:00.1234"})
        QTest::newRow(t) << t;
}

void tst_RegionalSettings::refuses()
{
    QFETCH(QString, text);
    QVERIFY2(!RegionalSettings().parse(text).has_value(), qPrintable(text));
}

void tst_RegionalSettings::bytesAndTextAgree()
{
    const RegionalSettings r = RegionalSettings::fromLocaleName(QStringLiteral("en_US"));
    // The byte and text overloads of parse must agree; 2:30:05 PM reads as 14:30:05.
    QCOMPARE(r.parse(QByteArrayView("3/5/2024 2:30:05 PM")), r.parse(QStringView(u"3/5/2024 2:30:05 PM")));
    QCOMPARE(*r.parse(QByteArrayView("3/5/2024 2:30:05 PM")), key(2024, 3, 5, 14, 30, 5));
}

void tst_RegionalSettings::exactReadingTakesOnlyWrittenTexts_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    // The patterns cover dots, dashes, trailing literal dots, no separators at all, unpadded
    // fields, a two-digit year and a 12-hour clock.
    QTest::newRow("dd/MM/yyyy HH:mm:ss") << "dd/MM/yyyy" << "HH:mm:ss";
    QTest::newRow("dd.MM.yyyy HH:mm:ss") << "dd.MM.yyyy" << "HH:mm:ss";
    QTest::newRow("yyyy-MM-dd HH.mm.ss") << "yyyy-MM-dd" << "HH.mm.ss";
    QTest::newRow("d/M/yyyy H:mm:ss") << "d/M/yyyy" << "H:mm:ss";
    QTest::newRow("M/d/yy h:mm:ss AP") << "M/d/yy" << "h:mm:ss AP";
    QTest::newRow("yyyy. MM. dd. HH:mm:ss") << "yyyy. MM. dd." << "HH:mm:ss";
    QTest::newRow("yyyyMMdd HHmmss") << "yyyyMMdd" << "HHmmss";
}

// Whatever the exact reading takes renders back to the same text: texts one character away from
// written ones, where most are refused and some are other valid values.
void tst_RegionalSettings::exactReadingTakesOnlyWrittenTexts()
{
    QFETCH(QString, date);
    QFETCH(QString, time);
    const RegionalSettings rs(date, time);
    // The fixed seed makes every run try the same texts, so a failure can be reproduced.
    QRandomGenerator rng(11);
    // Besides digits, separators and the letters of AM/PM, the alphabet holds two Latin-1
    // characters that are not ASCII digits; being Latin-1, they survive toLatin1 in the byte
    // comparison.
    const QString alphabet = QStringLiteral("0123456789/.:- APM\u00B3\u00B9");
    int taken = 0;
    for (int round = 0; round < 20000; ++round) {
        // Years run from 1 to 2999 and days only up to 28, so every random month and day make a
        // valid date.
        const QDateTime when(QDate(1 + int(rng.bounded(2999)), 1 + int(rng.bounded(12)), 1 + int(rng.bounded(28))),
                             QTime(int(rng.bounded(24)), int(rng.bounded(60)), int(rng.bounded(60))));
        QString text = rs.format(DateTimeKey::fromDateTime(when));
        const int change = int(rng.bounded(3));
        // The formatted text is never empty, so bounded gets a positive bound; the index is always
        // below the size, so an insertion never lands at the very end.
        const qsizetype at = qsizetype(rng.bounded(int(text.size())));
        const QChar c = alphabet[int(rng.bounded(int(alphabet.size())))];
        if (change == 0)
            text[at] = c;
        else if (change == 1)
            text.insert(at, c);
        else
            text.remove(at, 1);
        const std::optional<qint64> read = rs.parseExact(text);
        // Bytes and texts are read by separate code: they take and refuse the same.
        QCOMPARE(rs.parseExact(text.toLatin1()), read);
        if (!read)
            continue;
        ++taken;
        QCOMPARE(rs.format(*read), text);
    }
    // At least one edited text must have been accepted, for example one digit swapped for another
    // that still makes a valid date, so the render-back check above is not vacuous.
    QVERIFY(taken > 0);
}

// No application object is created; the settings need no event loop.
QTEST_APPLESS_MAIN(tst_RegionalSettings)
#include "tst_regionalsettings.moc"
