// Figures for opening a filter file through the filter builder's Apri...: files of generated
// conditions on the call list's columns, each opened as the user would (reading, checking and
// showing it in the builder). Beside each figure, the time Qt's JSON reader alone takes on the
// same bytes: opening should stay within a small multiple of it, whatever the count. Then the
// time Apply takes on the opened filter.
// Usage: bench_filterfile [condition counts...]   (default 1000 10000 100000)

#include "platform/editors/MessageBoxes.h"
#include "platform/filter/FilterBuilderDialog.h"
#include "platform/filter/FilterValueSource.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Three of the call list's columns, without rows: opening a file looks at the columns alone.
class CallColumns : public FilterValueSource
{
public:
    int columnCount() const override { return 3; }
    FilterFieldKind kind(int column) const override
    {
        return column == 1 ? FilterFieldKind::DateTime : FilterFieldKind::Text;
    }
    QString columnName(int column) const override
    {
        static const char *const names[] = {"RagioneSociale", "dataorichiesta", "Provincia"};
        return QString::fromLatin1(names[column]);
    }
    QString columnCaption(int column) const override
    {
        static const char *const captions[] = {"Nome", "D.H.Richiesta", "PR"};
        return QString::fromLatin1(captions[column]);
    }
    bool isNull(int, int) const override { return true; }
    QStringView text(int, int, QString &) const override { return {}; }
    qint64 integer(int, int) const override { return 0; }
    qint64 dateTimeKey(int, int) const override { return 0; }
};

// count conditions on the list's text, date and number columns, a nested group every tenth.
QByteArray filterFile(int count)
{
    QByteArray items;
    const auto condition = [](int i) -> QByteArray {
        switch (i % 3) {
        case 0:
            return QByteArray(R"({"column": "RagioneSociale", "operator": "like", "values": [{"text": "%ROSSI)")
                   + QByteArray::number(i) + R"(%"}]})";
        case 1:
            return QByteArray(R"({"column": "dataorichiesta", "operator": "between", "values": )"
                              R"([{"date": "2024-01-01"}, {"dateTime": "2024-03-31T02:30:00.000"}]})");
        default:
            return QByteArray(R"({"column": "Provincia", "operator": "in", "values": [{"text": "MI"}, {"text": "TO"}]})");
        }
    };
    for (int i = 0; i < count; i += 10) {
        if (i > 0)
            items += ",\n";
        items += R"({"operator": "or", "items": [)";
        for (int j = i; j < std::min(count, i + 10); ++j) {
            if (j > i)
                items += ",\n";
            items += condition(j);
        }
        items += "]}";
    }
    return QByteArray(R"({"format": "Callistro filter", "version": 1, "root": {"operator": "and", "items": [)") + items + "]}}\n";
}

double millisecondsOf(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QList<int> counts;
    for (int i = 1; i < argc; ++i)
        counts << QByteArray(argv[i]).toInt();
    if (counts.isEmpty())
        counts = {1000, 10000, 100000};

    QTemporaryDir dir;
    const CallColumns columns;
    QString shown;
    MessageBoxes::setAnswerer([&shown](MessageBoxes::Kind, const QString &, const QString &text) {
        shown = text;
        return MessageBoxes::Answer::Ok;
    });

    std::printf("%10s %10s %14s %18s %14s  %s\n", "conditions", "MB", "open (ms)", "JSON alone (ms)", "apply (ms)", "result");
    for (int count : counts) {
        const QByteArray bytes = filterFile(count);
        const QString path = dir.filePath(QStringLiteral("f%1.flt").arg(count));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 1;
        file.close();
        const double reference = millisecondsOf([&bytes] { (void)QJsonDocument::fromJson(bytes); });

        FilterBuilderDialog dialog(columns);
        dialog.setFileChooser([&path](QWidget *, const FilterFileRequest &) { return path; });
        shown.clear();
        dialog.show();
        QCoreApplication::processEvents();
        // Until the window has laid out and painted what it opened: all that time it is frozen.
        const double ms = millisecondsOf([&dialog] {
            dialog.openFile();
            QCoreApplication::processEvents();
        });
        const QString result = shown.isEmpty() ? QStringLiteral("opened") : QStringLiteral("refused: ") + shown;
        // Apply checks the opened filter against the columns, as OK does before closing.
        const double applied = shown.isEmpty() ? millisecondsOf([&dialog] { dialog.apply(); }) : 0.0;
        std::printf("%10d %10.1f %14.1f %18.1f %14.1f  %s\n", count, double(bytes.size()) / 1e6, ms, reference,
                    applied, qPrintable(result));
        std::fflush(stdout);
    }
    MessageBoxes::setAnswerer({});
    return 0;
}
