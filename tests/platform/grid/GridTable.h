#pragma once

#include "platform/grid/GridBand.h"
#include "platform/grid/GridBandedTableView.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/GridLevel.h"
#include "platform/grid/GridStyle.h"
#include "platform/grid/GridStyleRepository.h"
#include "platform/grid/GridSummaryGroup.h"
#include "platform/grid/GridSummaryItem.h"
#include "platform/grid/GridViewOptions.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"

#include <QColor>
#include <QPalette>
#include <QStringList>
#include <map>

// Tables and banded views for the grid tests, each thing given as one short line of words (as
// KDE's model tests give their rows), so that a test states the grid it needs in a few lines.
namespace GridTable {

inline QStringList wordsOf(const QString &line) { return line.split(u' ', Qt::SkipEmptyParts); }

// "<name> text <size>", "<name> datetime" or "<name> integer", added in order.
inline void addFields(MemTable &table, const QStringList &fields)
{
    for (const QString &line : fields) {
        const QStringList w = wordsOf(line);
        const FieldKind kind = w.value(1) == u"text"       ? FieldKind::Text
                               : w.value(1) == u"datetime" ? FieldKind::DateTime
                                                           : FieldKind::Integer;
        table.addField(w.value(0), kind, w.value(2).toInt());
    }
}

// A palette role by its name, or a colour as "#rrggbb".
inline QColor colourOf(const QString &word, const QPalette &palette)
{
    static const std::map<QString, QPalette::ColorRole> roles = {
        {QStringLiteral("Base"), QPalette::Base},           {QStringLiteral("Midlight"), QPalette::Midlight},
        {QStringLiteral("ToolTipBase"), QPalette::ToolTipBase}, {QStringLiteral("WindowText"), QPalette::WindowText}};
    const auto role = roles.find(word);
    return role != roles.end() ? palette.color(role->second) : QColor(word);
}

// "<part> <name> <background> <face> <pixels> bold|normal <text colour>", a face's spaces written
// as "_": the styles by the part of the view they are for.
inline std::map<QString, GridStyle *> addStyles(GridStyleRepository &repository, const QPalette &palette,
                                                const QStringList &styles)
{
    std::map<QString, GridStyle *> byPart;
    for (const QString &line : styles) {
        const QStringList w = wordsOf(line);
        GridStyle *s = repository.createStyle(w.value(1));
        s->setBackground(colourOf(w.value(2), palette));
        s->setFont(QString(w.value(3)).replace(u'_', u' '), w.value(4).toInt(), w.value(5) == u"bold");
        s->setTextColor(colourOf(w.value(6), palette));
        byPart[w.value(0)] = s;
    }
    return byPart;
}

// "<width> [fixed] [caption words...]", in order.
inline void addBands(GridBandedTableView *view, const QStringList &bands)
{
    for (const QString &line : bands) {
        QStringList w = wordsOf(line);
        GridBand *band = view->createBand();
        band->setWidth(w.takeFirst().toInt());
        if (!w.isEmpty() && w.first() == u"fixed") {
            band->setFixed(GridBand::Fixed::Left);
            w.removeFirst();
        }
        if (!w.isEmpty())
            band->setCaption(w.join(u' '));
    }
}

// "<field> <band>.<line>.<place> <width or -> [hidden] [key] [plain] [middle] [| caption]": a
// column named after the view and the field. Its header takes the "columnHeader" style, its cells
// "content", or "keyContent" when key, or none when plain; middle centres its header vertically.
inline void addColumns(GridBandedTableView *view, const std::map<QString, GridStyle *> &styles,
                       const QStringList &columns)
{
    auto style = [&styles](const char *part) {
        const auto s = styles.find(QString::fromLatin1(part));
        return s == styles.end() ? nullptr : s->second;
    };
    for (const QString &line : columns) {
        const QString caption = line.section(u'|', 1).trimmed();
        const QStringList w = wordsOf(line.section(u'|', 0, 0));
        const QStringList at = w.value(1).split(u'.');
        GridColumn *column = view->createColumn(view->objectName() + w.value(0));
        column->setFieldName(w.value(0));
        if (!caption.isEmpty())
            column->setCaption(caption);
        column->setPosition(at.value(0).toInt(), at.value(1).toInt(), at.value(2).toInt());
        column->setWidth(w.value(2) == u"-" ? GridColumn::DefaultWidth : w.value(2).toInt());
        column->setVisible(!w.contains(QStringLiteral("hidden")));
        column->setHeaderStyle(style("columnHeader"));
        if (!w.contains(QStringLiteral("plain")))
            column->setContentStyle(style(w.contains(QStringLiteral("key")) ? "keyContent" : "content"));
        if (w.contains(QStringLiteral("middle")))
            column->setHeaderVerticalAlignment(Qt::AlignVCenter);
    }
}

// "link <field>..." and "count <field> under <field> <format>": one summary group named after the view.
inline void addSummary(GridBandedTableView *view, const QStringList &summary)
{
    GridSummaryGroup *group = view->createSummaryGroup(view->objectName() + QStringLiteral("SummaryGroup"));
    for (const QString &line : summary) {
        const QStringList w = wordsOf(line);
        if (w.value(0) == u"link") {
            for (const QString &field : w.mid(1))
                group->addLink(view->columnByField(field));
        } else {
            group->addItem(GridSummaryItem{w.value(1), GridSummaryItem::Kind::Count, w.value(4),
                                           view->columnByField(w.value(3))});
        }
    }
}

// Options named as words, each one switching a default: "no-editing", "no-inserting",
// "no-delete-confirmation", "hide-selection", "indicator", "quick-customization",
// "group-footers-always".
inline GridViewOptions optionsOf(const QString &words)
{
    GridViewOptions o;
    for (const QString &w : wordsOf(words)) {
        if (w == u"no-editing")
            o.editing = false;
        else if (w == u"no-inserting")
            o.inserting = false;
        else if (w == u"no-delete-confirmation")
            o.deletingConfirmation = false;
        else if (w == u"hide-selection")
            o.hideSelection = true;
        else if (w == u"indicator")
            o.indicator = true;
        else if (w == u"quick-customization")
            o.columnsQuickCustomization = true;
        else if (w == u"group-footers-always")
            o.groupFooters = GridViewOptions::GroupFooters::AlwaysVisible;
        else
            qFatal("no such view option: %s", qPrintable(w));
    }
    return o;
}

} // namespace GridTable
