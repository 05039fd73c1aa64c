/*
 * Tests, under the real application object, how the program shows messages: the box title taken
 * from the executable name, the full stop added to error texts, exceptions that escape event
 * handlers becoming error boxes, the real error and confirmation boxes, the shell-open watcher and
 * the program icon. init installs an answerer that records each box in m_shown and returns
 * m_answer instead of showing anything; cleanup removes it after every test. The two real-box
 * tests clear it themselves and answer the modal box from a zero-delay timer, which fires inside
 * the box's own event loop.
 */
#include "app/CallistroApplication.h"
#include "app/ShellOpen.h"
#include "platform/editors/MessageBoxes.h"
#include "platform/memdata/DataError.h"

#include <QAbstractButton>
#include <QDebug>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// One box as the answerer received it.
struct Shown {
    MessageBoxes::Kind kind;
    QString caption;
    QString text;
};

// Throws from two event handlers, a DataError on a press and a std::runtime_error on a key, so
// both kinds are seen leaving the event loop.
class ThrowingWidget : public QWidget
{
protected:
    void mousePressEvent(QMouseEvent *) override { throw DataError("Cannot perform this operation on an empty dataset"); }
    void keyPressEvent(QKeyEvent *) override { throw std::runtime_error("out of range"); }
};

} // namespace

class tst_Application : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void title_data();
    void title();
    void fullStop_data();
    void fullStop();
    void escapedErrorsEndInTheErrorBox();
    void theRealErrorBox();
    void theRealConfirmationBox();
    void shellOpenIsWatched();
    void windowsCarryTheProgramIcon();

private:
    QList<Shown> m_shown;
    // What the recording answerer returns; every test here keeps it at Ok.
    MessageBoxes::Answer m_answer = MessageBoxes::Answer::Ok;
};

void tst_Application::init()
{
    m_shown.clear();
    MessageBoxes::setAnswerer([this](MessageBoxes::Kind k, const QString &caption, const QString &text) {
        m_shown.append({k, caption, text});
        return m_answer;
    });
}

void tst_Application::cleanup()
{
    MessageBoxes::setAnswerer({});
}

void tst_Application::title_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("title");
    // The title is the file name up to its first full stop. An all-lowercase name stays as it is,
    // while one with capitals comes back with only its first letter capital, as CALLISTRO.EXE and
    // CalliSTRO both give Callistro.
    QTest::newRow("linux") << "/opt/Callistro/callistro" << "callistro";
    QTest::newRow("windows style") << "/opt/CALLISTRO.EXE" << "Callistro";
    QTest::newRow("first full stop") << "/x/Cal.listro.bin" << "Cal";
    QTest::newRow("mixed case") << "/x/CalliSTRO" << "Callistro";
}

void tst_Application::title()
{
    QFETCH(QString, executable);
    QTEST(MessageBoxes::titleFromExecutable(executable), "title");
}

void tst_Application::fullStop_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("added") << "Stream write error" << "Stream write error.";
    QTest::newRow("kept") << "Done." << "Done.";
    // Only a closing full stop counts: an exclamation mark still gets one added, giving
    // "Attenzione !.".
    QTest::newRow("after an exclamation") << "Attenzione !" << "Attenzione !.";
}

void tst_Application::fullStop()
{
    QFETCH(QString, text);
    MessageBoxes::showError(text);
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].kind, MessageBoxes::Kind::Error);
    // The caption is this test program's own title, made from its executable name tst_application.
    QCOMPARE(m_shown[0].caption, QString("tst_application"));
    QTEST(m_shown[0].text, "shown");
}

void tst_Application::escapedErrorsEndInTheErrorBox()
{
    // Two throws leave the widget's event handlers and one leaves a button's slot; all three must
    // arrive as error texts, in order, each with its full stop.
    ThrowingWidget w;
    w.resize(100, 100);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(&w, Qt::LeftButton);
    QTest::keyClick(&w, Qt::Key_A);

    QPushButton button("x");
    QObject::connect(&button, &QPushButton::clicked, [] { throw DataError("'x' is not a valid date and time"); });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);

    QCOMPARE(m_shown.size(), 3);
    QCOMPARE(m_shown[0].text, QString("Cannot perform this operation on an empty dataset."));
    QCOMPARE(m_shown[1].text, QString("out of range."));
    QCOMPARE(m_shown[2].text, QString("'x' is not a valid date and time."));
    // ...and the program goes on: the widgets still take input.
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(m_shown.size(), 4);
}

void tst_Application::theRealErrorBox()
{
    // With no answerer the real QMessageBox is shown and blocks until the timer below answers it.
    MessageBoxes::setAnswerer({});
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = int(box->buttons().size());
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    // The text ends in "denied" with no stop, so the box shows it with a full stop added.
    MessageBoxes::showError("Cannot open file \"/x/Chasdata.dat\". Permission denied");
    QCOMPARE(title, QString("tst_application"));
    QCOMPARE(text, QString("Cannot open file \"/x/Chasdata.dat\". Permission denied."));
    // A critical icon and a single OK button make the error box.
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, 1);
}

void tst_Application::theRealConfirmationBox()
{
    MessageBoxes::setAnswerer({});
    QString title;
    QStringList captions;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        title = box->windowTitle();
        for (QAbstractButton *b : box->buttons())
            captions << b->text();
        QCOMPARE(box->icon(), QMessageBox::Question);
        // Escape closes the box as No, so confirm returns false.
        QTest::keyClick(box, Qt::Key_Escape);
    });
    QVERIFY(!MessageBoxes::confirm("Confermi cancellazione nominativo ?"));
    // The caption is Confirm, not the program title used for errors.
    QCOMPARE(title, QString("Confirm"));
    // Sorted because the buttons' order follows the platform's layout, not the order they were
    // added in.
    captions.sort();
    QCOMPARE(captions, (QStringList{"&No", "&Yes"}));

    // Return presses the default button, which answers Yes.
    QTimer::singleShot(0, [&] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Return); });
    QVERIFY(MessageBoxes::confirm("Confermi cancellazione nominativo ?")); // Yes is the default
}

void tst_Application::shellOpenIsWatched()
{
    QStringList seen;
    // The watcher receives the four arguments of ShellOpen unchanged; the show value is turned
    // into a number text to compare it.
    setShellOpenWatcher([&](const QString &f, const QString &p, const QString &d, int show) {
        seen << f << p << d << QString::number(show);
    });
    ShellOpen("ChasLst.html", QString(), "/opt/Callistro/", 5);
    // Removed before the comparison, so a failing QCOMPARE does not leave a watcher that still
    // refers to the local list.
    setShellOpenWatcher({});
    QCOMPARE(seen, (QStringList{"ChasLst.html", "", "/opt/Callistro/", "5"}));
}

void tst_Application::windowsCarryTheProgramIcon()
{
    // The desktop file name ties the program's windows to the callistro desktop entry.
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("callistro"));
    const QList<QSize> sizes = QGuiApplication::windowIcon().availableSizes();
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QDebug::toString(sizes)));
    // The small sizes are drawn for their size: the 16-pixel icon is no scaled-down 256.
    const QImage small = QGuiApplication::windowIcon().pixmap(QSize(16, 16)).toImage();
    QCOMPARE(small.size(), QSize(16, 16));
    // The resource image is converted to the rendered pixmap's format, so only the pixels are
    // compared.
    QCOMPARE(small, QImage(QStringLiteral(":/icons/callistro-16.png")).convertToFormat(small.format()));
    // Rendered from the drawing, not an empty square.
    const QImage image = QGuiApplication::windowIcon().pixmap(QSize(48, 48)).toImage();
    QCOMPARE(image.size(), QSize(48, 48));
    // An opaque centre and a corner that is not fully opaque show a drawn shape, not a filled or
    // empty square.
    QVERIFY(image.pixelColor(24, 24).alpha() == 255);
    QVERIFY(image.pixelColor(0, 0).alpha() < 255);
    QWidget window;
    // A new widget with no icon of its own shares the application's icon, so the two have the same
    // cacheKey.
    QCOMPARE(window.windowIcon().cacheKey(), QGuiApplication::windowIcon().cacheKey());
}

int main(int argc, char **argv)
{
    // The application object is made before qExec, so every test runs under it with the program's
    // icon and desktop name already set.
    CallistroApplication app(argc, argv);
    tst_Application t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_application.moc"
