/*
 * Checks that OfficeButton clicks from the keyboard: each data row sends one key and modifier to a
 * focused button in a shown window and counts clicked signals. A second case holds Enter down with
 * an auto-repeat press and expects the click only on release. Both cases require the button not to
 * stay pressed.
 */
#include "platform/editors/OfficeButton.h"

#include <QSignalSpy>
#include <QTest>

// A command button pressed from the keyboard.
class TestOfficeButton : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keysPressTheFocusedButton_data();
    void keysPressTheFocusedButton();
    void enterHeldDownPressesOnce();
};

void TestOfficeButton::keysPressTheFocusedButton_data()
{
    // Keys and modifiers are stored as int so the columns need no metatype; the test casts them
    // back to Qt types.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("clicks");
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << 1;
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << 1;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1;
    // With Ctrl or Alt, Return must not click, so only a bare Return or keypad Enter counts.
    QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier) << 0;
    QTest::newRow("Alt+Enter") << int(Qt::Key_Return) << int(Qt::AltModifier) << 0;
    QTest::newRow("A") << int(Qt::Key_A) << int(Qt::NoModifier) << 0;
}

void TestOfficeButton::keysPressTheFocusedButton()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, clicks);
    QWidget window;
    auto *button = new OfficeButton(QStringLiteral("Conferma"), &window);
    window.show();
    // Waiting for exposure before setFocus lets the key events reach a visible, focused button.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    button->setFocus();
    QSignalSpy clicked(button, &QPushButton::clicked);
    QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(clicked.size(), clicks);
    // Checked after each press and release, so a key that did not click must not leave the button
    // pressed either.
    QVERIFY(!button->isDown());
}

void TestOfficeButton::enterHeldDownPressesOnce()
{
    QWidget window;
    auto *button = new OfficeButton(QStringLiteral("Esci"), &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    button->setFocus();
    QSignalSpy clicked(button, &QPushButton::clicked);
    QTest::keyPress(button, Qt::Key_Return);
    QVERIFY(button->isDown());
    // The last argument marks the event as auto-repeat, as sent while Enter stays held; it must
    // neither click nor press again.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(button, &repeat);
    // Still zero: the click comes only with the release below, so a press plus repeats counts
    // nothing.
    QCOMPARE(clicked.size(), 0);
    QTest::keyRelease(button, Qt::Key_Return);
    QCOMPARE(clicked.size(), 1);
    QVERIFY(!button->isDown());
}

QTEST_MAIN(TestOfficeButton)
#include "tst_officebutton.moc"
