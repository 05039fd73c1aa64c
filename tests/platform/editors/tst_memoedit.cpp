/*
 * Checks the multi-line memo editor. Its length cap must hold for typed and pasted text, Return
 * and Enter must pass to the parent window instead of breaking lines, and text() must report CRLF
 * line ends however they were set or pasted. Every key that produces text goes through the
 * code-page filter. A KeyWitness parent records the keys the memo leaves unhandled, and a
 * BeepCounter counts refused arrivals.
 */
#include "platform/editors/MemoEdit.h"
#include "tests/support/BeepCounter.h"
#include "tests/support/TypedText.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>

namespace {

// Sees the keys a child leaves to its window.
class KeyWitness : public QWidget
{
public:
    // Keys received, in order; only keys with text or the two Enter keys are recorded, so bare
    // modifier presses never appear.
    QList<int> keys;

protected:
    // Qt passes a key event on to the parent when the child ignores it, so whatever reaches here
    // is what the memo left to its window.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (!event->text().isEmpty() || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            keys << event->key();
    }
};

} // namespace

class TestMemoEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void takesAtMostItsLengthTyped();
    void takesAtMostItsLengthPasted();
    void enterIsLeftToTheWindow_data();
    void enterIsLeftToTheWindow();
    void pastedLineBreaksStay();
    void textHasCrLfBetweenLines_data();
    void textHasCrLfBetweenLines();
    void hasAVerticalScrollBar();
    void takesOnlyWhatTheCodePageHolds_data();
    void takesOnlyWhatTheCodePageHolds();
    void everyKeyThatTypesIsFiltered_data();
    void everyKeyThatTypesIsFiltered();
};

void TestMemoEdit::takesAtMostItsLengthTyped()
{
    MemoEdit memo;
    memo.setMaxLength(300);
    // 310 letters typed against a cap of 300: the last 10 are dropped.
    QTest::keyClicks(&memo, QString(310, u'a'));
    QCOMPARE(memo.text().size(), 300);
}

void TestMemoEdit::takesAtMostItsLengthPasted()
{
    MemoEdit memo;
    memo.setMaxLength(300);
    QTest::keyClicks(&memo, QString(290, u'a'));
    QGuiApplication::clipboard()->setText(QString(20, u'b'));
    QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
    // The paste is cut to the 10 characters that still fit after 290, not refused as a whole.
    QCOMPARE(memo.text(), QString(290, u'a') + QString(10, u'b'));
    memo.selectAll();
    QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier); // a selection makes room
    QCOMPARE(memo.text(), QString(20, u'b'));
}

void TestMemoEdit::enterIsLeftToTheWindow_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("shift return") << int(Qt::Key_Return) << int(Qt::ShiftModifier);
}

void TestMemoEdit::enterIsLeftToTheWindow()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    KeyWitness window;
    auto *memo = new MemoEdit(&window);
    memo->setMaxLength(300);
    QTest::keyClicks(memo, QStringLiteral("ab"));
    // The key sits between two typed runs, so a line break inserted by it would show in text()
    // between b and c.
    QTest::keyClick(memo, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTest::keyClicks(memo, QStringLiteral("c"));
    QCOMPARE(memo->text(), QStringLiteral("abc"));
    // Exactly one key is recorded: the memo took the letters, and only the Enter variant reached
    // the window.
    QCOMPARE(window.keys, QList<int>({key}));
}

void TestMemoEdit::pastedLineBreaksStay()
{
    MemoEdit memo;
    memo.setMaxLength(300);
    QGuiApplication::clipboard()->setText(QStringLiteral("one\ntwo"));
    QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(memo.text(), QStringLiteral("one\r\ntwo"));
}

// A line break set as LF, CR or CRLF comes back as one CRLF, so a lone CR is not left alone and an
// existing CRLF does not become two breaks.
void TestMemoEdit::textHasCrLfBetweenLines_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << QStringLiteral("abc") << QStringLiteral("abc");
    QTest::newRow("lf") << QStringLiteral("a\nb") << QStringLiteral("a\r\nb");
    QTest::newRow("cr lf") << QStringLiteral("a\r\nb") << QStringLiteral("a\r\nb");
    QTest::newRow("cr") << QStringLiteral("a\rb") << QStringLiteral("a\r\nb");
    QTest::newRow("empty") << QString() << QString();
}

void TestMemoEdit::textHasCrLfBetweenLines()
{
    QFETCH(QString, set);
    QFETCH(QString, text);
    MemoEdit memo;
    memo.setMaxLength(300);
    memo.setText(set);
    QCOMPARE(memo.text(), text);
}

void TestMemoEdit::hasAVerticalScrollBar()
{
    MemoEdit memo;
    QCOMPARE(memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // Tab moves focus instead of inserting a tab character.
    QVERIFY(memo.tabChangesFocus());
}

void TestMemoEdit::takesOnlyWhatTheCodePageHolds_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("beeps");
    QTest::newRow("base letters") << QStringLiteral("Łódź") << QStringLiteral(" Őrség") << QStringLiteral("Lódz Orség") << 0;
    // Typing aΩ keeps a and beeps once; pasting emoji, b, newline and ç keeps b, a CRLF and ç with
    // one beep for the paste, so 2 in all.
    QTest::newRow("refused") << QStringLiteral("aΩ") << QStringLiteral("\U0001F600b\nç") << QStringLiteral("ab\r\nç") << 2;
    // Nothing survives either arrival, yet each still beeps once.
    QTest::newRow("no letter to keep") << QStringLiteral("\u4E2D") << QStringLiteral("\u2192") << QString() << 2;
}

void TestMemoEdit::takesOnlyWhatTheCodePageHolds()
{
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(QString, text);
    QFETCH(int, beeps);
    BeepCounter heard;
    MemoEdit memo;
    memo.setMaxLength(300);
    typeText(&memo, typed);
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(memo.text(), text);
    QCOMPARE(heard.count(), beeps);

    // Without a length limit too.
    memo.setMaxLength(0);
    memo.setText(QString());
    heard.reset();
    typeText(&memo, typed);
    QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(memo.text(), text);
    QCOMPARE(heard.count(), beeps);
}

// Each row sends one key event that carries only text, with Key_unknown, under modifiers that can
// suppress typing. typing says whether the memo must take the key itself; a taken key beeps when
// its text is refused.
void TestMemoEdit::everyKeyThatTypesIsFiltered_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<bool>("typing");
    const int altGr = int(Qt::ControlModifier | Qt::AltModifier);   // how AltGr arrives on some layouts
    const int alt = int(Qt::AltModifier);
    const int ctrlShift = int(Qt::ControlModifier | Qt::ShiftModifier);
    // The memo holds "ab" and has room for one more character.
    QTest::newRow("AltGr, refused") << QStringLiteral("\u03A9") << altGr << QStringLiteral("ab") << 1 << true;
    QTest::newRow("AltGr, a base letter") << QStringLiteral("\u0142") << altGr << QStringLiteral("abl") << 0 << true;
    QTest::newRow("AltGr, the code page's own") << QStringLiteral("\u20AC") << altGr << QStringLiteral("ab\u20AC") << 0 << true;
    // Two letters arrive in one event with room for one: é is kept and è is cut without a beep,
    // since a length cut is not a refusal.
    QTest::newRow("AltGr, two letters for the room of one") << QStringLiteral("\u00E9\u00E8") << altGr << QStringLiteral("ab\u00E9") << 0 << true;
    QTest::newRow("Alt, refused") << QStringLiteral("\u03C9") << alt << QStringLiteral("ab") << 1 << true;
    QTest::newRow("Alt, outside the plane") << QStringLiteral("\U0001F600") << alt << QStringLiteral("ab") << 1 << true;
    QTest::newRow("Alt, a letter") << QStringLiteral("x") << alt << QStringLiteral("abx") << 0 << true;
    // Characters that are not printable but that a text box still takes.
    QTest::newRow("zero width joiner") << QStringLiteral("\u200D") << 0 << QStringLiteral("ab") << 1 << true;
    QTest::newRow("left-to-right mark, Ctrl+Shift") << QStringLiteral("\u200E") << ctrlShift << QStringLiteral("ab") << 1 << true;
    QTest::newRow("private use") << QStringLiteral("\uE000") << 0 << QStringLiteral("ab") << 1 << true;
    QTest::newRow("soft hyphen, the code page's own") << QStringLiteral("\u00AD") << 0 << QStringLiteral("ab\u00AD") << 0 << true;
    // Ctrl with Shift or alone types nothing.
    QTest::newRow("Ctrl+Shift, a letter") << QStringLiteral("\u03A9") << ctrlShift << QStringLiteral("ab") << 0 << false;
}

void TestMemoEdit::everyKeyThatTypesIsFiltered()
{
    QFETCH(QString, typed);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, beeps);
    QFETCH(bool, typing);
    BeepCounter heard;
    KeyWitness window;
    auto *memo = new MemoEdit(&window);
    memo->setMaxLength(3);
    memo->setText(QStringLiteral("ab"));
    // With the caret at the end the arrival appends, so every expected text starts with ab.
    memo->moveCursor(QTextCursor::End);
    QTest::sendKeyEvent(QTest::Click, memo, Qt::Key_unknown, typed, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(memo->text(), text);
    QCOMPARE(heard.count(), beeps);
    // A key that types is the memo's, refused or not; the window sees only the others.
    QCOMPARE(window.keys.isEmpty(), typing);
}

QTEST_MAIN(TestMemoEdit)
#include "tst_memoedit.moc"
