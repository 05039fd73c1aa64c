// The program's texts on a screen scaled twice: every face grows with it, as a scalable face does.
// The process asks for the scale before the application starts, as a user's setting would.

#include "data/UDM1.h"
#include "platform/editors/BevelPanel.h"
#include "platform/editors/HyperLinkEdit.h"
#include "platform/grid/GridBandedTableView.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/GridDataController.h"
#include "platform/grid/GridLayout.h"
#include "platform/grid/GridStyle.h"
#include "ProgramWindows.h"
#include "ui/CalStart.h"
#include "ui/UFMINFO.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

namespace {

constexpr int Scale = 2;

// The rows and columns that hold ink (pixels far from the background, the commonest colour) inside
// an area given in the widget's own pixels; the image may hold more pixels per widget pixel.
QSize inkedExtent(const QImage &image, const QRect &area)
{
    const qreal ratio = image.devicePixelRatio();
    const QRect device(QPoint(qRound(area.left() * ratio), qRound(area.top() * ratio)),
                       QSize(qRound(area.width() * ratio), qRound(area.height() * ratio)));
    QHash<QRgb, int> counts;
    for (int y = device.top(); y <= device.bottom(); ++y)
        for (int x = device.left(); x <= device.right(); ++x)
            ++counts[image.pixel(x, y)];
    const auto commonest = std::max_element(counts.cbegin(), counts.cend());
    if (commonest == counts.cend())
        return QSize();
    const int background = qGray(commonest.key());
    int top = -1, bottom = -1, left = -1, right = -1;
    for (int y = device.top(); y <= device.bottom(); ++y) {
        for (int x = device.left(); x <= device.right(); ++x) {
            if (std::abs(qGray(image.pixel(x, y)) - background) < 64)
                continue;
            top = top < 0 ? y : top;
            bottom = y;
            left = left < 0 ? x : std::min(left, x);
            right = std::max(right, x);
        }
    }
    return top < 0 ? QSize() : QSize(right - left + 1, bottom - top + 1);
}

// The widget drawn as at scale 1, one image pixel to a widget pixel.
QImage unscaled(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    widget->render(&image);
    return image;
}

bool doubles(int scaled, int plain)
{
    // A pixel of rounding at each edge of the text.
    return plain > 0 && std::abs(scaled - Scale * plain) <= 2 + Scale * plain / 10;
}

} // namespace

class tst_FaceScale : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void textsGrowWithTheScreen_data();
    void textsGrowWithTheScreen();
    void dateColumnsShowTheWholeValue_data();
    void dateColumnsShowTheWholeValue();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ProgramWindows> m_program;
};

void tst_FaceScale::initTestCase()
{
    QCOMPARE(qApp->devicePixelRatio(), qreal(Scale));
    m_program = std::make_unique<ProgramWindows>(m_dir.filePath("callistro"));
    FFMAIN->show();
    FFINFO->show();
    QVERIFY(QTest::qWaitForWindowExposed(FFMAIN));
    QVERIFY(QTest::qWaitForWindowExposed(FFINFO));
}

void tst_FaceScale::cleanupTestCase()
{
    m_program.reset();
}

void tst_FaceScale::textsGrowWithTheScreen_data()
{
    QTest::addColumn<QWidget *>("widget");
    QTest::addColumn<QRect>("area"); // where the text lies in the widget, inside its borders
    const auto inside = [](QWidget *w) { return w->rect().adjusted(3, 3, -3, -3); };
    const auto insidePanel = [](BevelPanel *w) {
        const int border = w->frameWidth() + 1;
        return w->rect().adjusted(border, border, -border, -border);
    };
    QTest::newRow("maker's credit, MS Sans Serif") << static_cast<QWidget *>(FFMAIN->StaticText1)
                                                   << insidePanel(FFMAIN->StaticText1);
    QTest::newRow("maker's link, MS Sans Serif") << static_cast<QWidget *>(FFMAIN->cxHyperLinkEdit3)
                                                 << inside(FFMAIN->cxHyperLinkEdit3);
    QTest::newRow("information link, MS Sans Serif") << static_cast<QWidget *>(FFINFO->cxHyperLinkEdit4)
                                                     << inside(FFINFO->cxHyperLinkEdit4);
    QTest::newRow("caption, Tahoma bold") << static_cast<QWidget *>(FFMAIN->Panel9) << insidePanel(FFMAIN->Panel9);
    GridBandedTableView *view = FFMAIN->cxGrid1DBTableView1;
    QTest::newRow("group-by box, MS Sans Serif") << view->viewport()
                                                 << view->gridLayout().groupByBoxRect().adjusted(3, 3, -3, -3);
}

// The text's inked rows and columns on the screen are twice those drawn at scale 1: a face of fixed
// sizes stays at the size it has, with its characters spread apart.
void tst_FaceScale::textsGrowWithTheScreen()
{
    QFETCH(QWidget *, widget);
    QFETCH(QRect, area);
    QVERIFY(!area.isEmpty());
    const QImage screen = widget->grab().toImage();
    QCOMPARE(screen.devicePixelRatio(), qreal(Scale));
    const QSize scaled = inkedExtent(screen, area);
    const QSize plain = inkedExtent(unscaled(widget), area);
    const QString sizes = QString("%1x%2 at scale 1, %3x%4 at scale %5")
                              .arg(plain.width()).arg(plain.height()).arg(scaled.width()).arg(scaled.height()).arg(Scale);
    QVERIFY2(doubles(scaled.height(), plain.height()), qPrintable(sizes));
    QVERIFY2(doubles(scaled.width(), plain.width()), qPrintable(sizes));
}

void tst_FaceScale::dateColumnsShowTheWholeValue_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("D.H.Prev.INT.") << "dataointervento";
    QTest::newRow("D.H.Richiesta") << "dataorichiesta";
    QTest::newRow("Data Acquisto") << "dataacquisto";
}

// The widest date and time, in the face its cells are drawn with, fits the widths the list opens
// with also on a scaled screen.
void tst_FaceScale::dateColumnsShowTheWholeValue()
{
    QFETCH(QString, field);
    GridBandedTableView *view = FFMAIN->cxGrid1DBTableView1;
    const GridColumn *column = view->columnByField(field);
    QVERIFY(column);
    const GridStyle *style = column->contentStyle() ? column->contentStyle() : view->contentStyle();
    const QFont font = style && style->hasFont() ? style->font() : view->font();
    QPixmap screen(column->width() * Scale, 20 * Scale);
    screen.setDevicePixelRatio(Scale);
    QPainter painter(&screen);
    painter.setFont(font);
    const QString text = QStringLiteral("28/08/2028 20:08:28");
    const int room = column->width() - 4; // the cell's margins
    QCOMPARE(painter.fontMetrics().elidedText(text, Qt::ElideRight, room), text);
}

int main(int argc, char **argv)
{
    qputenv("QT_SCALE_FACTOR", QByteArray::number(Scale));
    QApplication app(argc, argv);
    tst_FaceScale test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_facescale.moc"
