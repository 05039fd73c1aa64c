/*
 * Checks that CommandGuard::run runs a command, returns whether it finished, and ends there
 * whatever the command throws: a DataError shows one box with its message, and a
 * StopRequest::Stopped shows none. Boxes go to a test answerer that records their text; cleanup
 * removes it after each row.
 */
#include "platform/editors/CommandGuard.h"
#include "platform/editors/MessageBoxes.h"
#include "platform/memdata/DataError.h"
#include "platform/memdata/StopRequest.h"

#include <QTest>
#include <functional>

Q_DECLARE_METATYPE(std::function<void()>)

class TestCommandGuard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { MessageBoxes::setAnswerer({}); }
    void whatACommandThrowsEndsWhereItStarts_data();
    void whatACommandThrowsEndsWhereItStarts();
};

void TestCommandGuard::whatACommandThrowsEndsWhereItStarts_data()
{
    QTest::addColumn<std::function<void()>>("command");
    QTest::addColumn<bool>("ran");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("done") << std::function<void()>([] {}) << true << QStringList();
    // The box text is the error's message with a full stop added.
    QTest::newRow("an error") << std::function<void()>([] { throw DataError(QStringLiteral("errore post")); }) << false
                              << QStringList{"errore post."};
    // The program is ending: no one is there to read a box.
    QTest::newRow("given up") << std::function<void()>([] { throw StopRequest::Stopped(); }) << false << QStringList();
}

void TestCommandGuard::whatACommandThrowsEndsWhereItStarts()
{
    QFETCH(std::function<void()>, command);
    QFETCH(bool, ran);
    QFETCH(QStringList, boxes);
    QStringList shown;
    MessageBoxes::setAnswerer([&shown](MessageBoxes::Kind, const QString &, const QString &text) {
        shown << text;
        return MessageBoxes::Answer::Ok;
    });
    // run returns false for both throwing rows, and neither exception leaves the call.
    QCOMPARE(CommandGuard::run(command), ran);
    QCOMPARE(shown, boxes);
}

QTEST_MAIN(TestCommandGuard)
#include "tst_commandguard.moc"
