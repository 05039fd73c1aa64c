#include "FontFaces.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStandardPaths>

namespace {

bool is(const QString &face, const char *name)
{
    return face.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// A family as the font database answers it, without the foundry it adds when two share a name.
QString resolvedFamily(const QFont &font)
{
    QString family = QFontInfo(font).family();
    const qsizetype foundry = family.indexOf(QLatin1String(" ["));
    return foundry < 0 ? family : family.left(foundry);
}

bool drawsWith(const QFont &font, const QString &family)
{
    return resolvedFamily(font).compare(family, Qt::CaseInsensitive) == 0;
}

QFont plain(const QString &family, int pixelSize, bool bold)
{
    QFont f(family);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// The stand-in's cell is 0.6 of its size, 7.2 pixels at 12: 0.4 pixels less between the
// characters makes it 6.8, so that a date and time ("dd/MM/yyyy HH:mm:ss", 19 characters) fits
// the date columns whole, the narrowest (134 pixels) included.
QFont terminalCell(QFont f, int pixelSize)
{
    f.setStyleHint(QFont::Monospace);
    f.setLetterSpacing(QFont::AbsoluteSpacing, -pixelSize / 30.0);
    return f;
}

} // namespace

void FontFaces::registerInstalledFaces()
{
    // Wine ships its faces in its own folder, outside fontconfig's.
    static const bool registered = [] {
        const QStringList folders =
            QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("wine/fonts"),
                                      QStandardPaths::LocateDirectory);
        // Only its regular Tahoma serves: its bold draws thin strokes, its MS Sans Serif has fixed sizes.
        for (const QString &folder : folders) {
            const QString path = QDir(folder).filePath(QStringLiteral("tahoma.ttf"));
            if (QFileInfo::exists(path))
                QFontDatabase::addApplicationFont(path);
        }
        return true;
    }();
    Q_UNUSED(registered);
}

void FontFaces::prepare()
{
    registerInstalledFaces();
    QFontDatabase::families();
}

QStringList FontFaces::candidates(const QString &face, bool bold)
{
    if (is(face, "HE_TERMINAL"))
        return {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")};
    // Wine's Tahoma Bold has the widths of Tahoma's bold but strokes hardly heavier than the
    // regular ones; DejaVu Sans Condensed Bold comes within 2% of those widths, visibly bold.
    if (is(face, "Tahoma") && bold)
        return {QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")};
    if (is(face, "Tahoma"))
        return {QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")};
    // Wine's MS Sans Serif has fixed sizes only, like the original; its TrueType successor and the
    // Arial-compatible Liberation Sans have nearly its widths at every size.
    if (is(face, "MS Sans Serif"))
        return {QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
                QStringLiteral("DejaVu Sans")};
    if (is(face, "Times New Roman"))
        return {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")};
    if (is(face, "Arial"))
        return {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    if (is(face, "Courier New"))
        return {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")};
    return {face};
}

QFont FontFaces::font(const QString &face, int pixelSize, bool bold)
{
    registerInstalledFaces();
    const QStringList families = candidates(face, bold);
    const bool terminal = is(face, "HE_TERMINAL");
    for (const QString &family : families) {
        // A face of fixed sizes cannot follow the screen's scale: its texts would stay small.
        if (!QFontDatabase::isScalable(family))
            continue;
        const QFont f = plain(family, pixelSize, bold);
        if (drawsWith(f, family))
            return terminal ? terminalCell(f, pixelSize) : f;
    }
    QFont f = plain(families.constLast(), pixelSize, bold);
    return terminal ? terminalCell(f, pixelSize) : f;
}
