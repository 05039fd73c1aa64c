/*
 * Pairs the catalogue texts with the lines of a text table. allTexts lists the entries once,
 * identity names each as group/id, find looks an entry up by its two parts, and read turns each
 * useful line of a table into a Row. A line that does not split into exactly three columns still
 * yields a Row, with the whole line as its identity and no text, so a test can report it rather
 * than lose it.
 */
#pragma once

#include "platform/texts/ComponentText.h"
#include "platform/texts/EditorTexts.h"
#include "platform/texts/FilterControlTexts.h"
#include "platform/texts/FilterTexts.h"
#include "platform/texts/GridTexts.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The component texts by their identities, and tables of what they read kept in files beside the
// tests: one text a line as group, name and text, TAB-separated; lines starting with # are notes.
namespace ComponentTextRows {

// Every text of the catalogues.
inline const ComponentText allTexts[] = {
    FilterControlTexts::GroupAnd,
    FilterControlTexts::GroupOr,
    FilterControlTexts::GroupNotAnd,
    FilterControlTexts::GroupNotOr,
    FilterControlTexts::TopRowLabel,
    FilterControlTexts::AddCondition,
    FilterControlTexts::AddGroup,
    FilterControlTexts::RemoveRow,
    FilterControlTexts::ClearAll,
    FilterControlTexts::AddConditionHint,
    FilterControlTexts::NestedGroupCaption,
    FilterControlTexts::RootCaption,
    FilterControlTexts::EmptyValue,
    FilterControlTexts::CannotBuildFilter,
    FilterControlTexts::CustomFilterCaption,
    FilterControlTexts::InvalidValue,
    FilterControlTexts::WildcardUse,
    FilterControlTexts::SingleCharacterHint,
    FilterControlTexts::AnySeriesHint,
    FilterControlTexts::CustomFilterAnd,
    FilterControlTexts::CustomFilterOr,
    FilterControlTexts::ShowRowsWhere,
    FilterControlTexts::FilterBuilderCaption,
    FilterControlTexts::UntitledFileName,
    FilterControlTexts::OpenDialogTitle,
    FilterControlTexts::SaveDialogTitle,
    FilterControlTexts::SaveAs,
    FilterControlTexts::Open,
    FilterControlTexts::Apply,
    FilterControlTexts::Ok,
    FilterControlTexts::Cancel,
    FilterControlTexts::DefaultExtension,
    FilterControlTexts::FileTypes,
    FilterTexts::Equal,
    FilterTexts::NotEqual,
    FilterTexts::Less,
    FilterTexts::LessEqual,
    FilterTexts::Greater,
    FilterTexts::GreaterEqual,
    FilterTexts::Like,
    FilterTexts::NotLike,
    FilterTexts::Between,
    FilterTexts::NotBetween,
    FilterTexts::In,
    FilterTexts::NotIn,
    FilterTexts::Yesterday,
    FilterTexts::Today,
    FilterTexts::Tomorrow,
    FilterTexts::LastWeek,
    FilterTexts::LastMonth,
    FilterTexts::LastYear,
    FilterTexts::ThisWeek,
    FilterTexts::ThisMonth,
    FilterTexts::ThisYear,
    FilterTexts::NextWeek,
    FilterTexts::NextMonth,
    FilterTexts::NextYear,
    FilterTexts::And,
    FilterTexts::Or,
    FilterTexts::Not,
    FilterTexts::Blank,
    FilterTexts::Blanks,
    FilterTexts::NonBlanks,
    FilterTexts::BeginsWith,
    FilterTexts::NotBeginsWith,
    FilterTexts::EndsWith,
    FilterTexts::NotEndsWith,
    FilterTexts::Contains,
    FilterTexts::NotContains,
    FilterTexts::DropDownAll,
    FilterTexts::DropDownCustom,
    FilterTexts::DropDownBlanks,
    FilterTexts::DropDownNonBlanks,
    GridTexts::DeleteConfirmationCaption,
    GridTexts::DeleteRecord,
    GridTexts::DeleteSelectedRecords,
    GridTexts::NoDataToDisplay,
    GridTexts::NewItemRow,
    GridTexts::FilterIsEmpty,
    GridTexts::CustomizationCaption,
    GridTexts::CustomizationColumns,
    GridTexts::GroupByBoxHint,
    GridTexts::FilterCustomize,
    GridTexts::QuickColumnCustomizationHint,
    GridTexts::CustomizationBands,
    GridTexts::QuickBandCustomizationHint,
    GridTexts::CustomizationRows,
    GridTexts::ExportGridViewMissing,
    GridTexts::ExportActiveLevelMissing,
    GridTexts::CannotCreateExportFile,
    FilterControlTexts::FilterBuilderCaptionFormat,
    FilterControlTexts::CannotOpenFilterFile,
    FilterControlTexts::CannotSaveFilterFile,
    FilterControlTexts::NotAFilterFile,
    FilterControlTexts::DamagedFilterFile,
    FilterControlTexts::UnknownFilterColumn,
    EditorTexts::DateToday,
    EditorTexts::DateClear,
    EditorTexts::DateNow,
    EditorTexts::DateOk,
    EditorTexts::InvalidDate,
    EditorTexts::CannotConvertToDate,
    EditorTexts::InvalidEditValue,
};


inline QString identity(const ComponentText &text)
{
    // group and id are read as Latin-1 strings and joined with a slash, the same form read builds
    // from the first two columns, so identities from the array and from a file compare like with
    // like.
    return QString::fromLatin1(text.group) + u'/' + QString::fromLatin1(text.id);
}

inline std::optional<ComponentText> find(const QString &group, const QString &id)
{
    // A linear search returning the first entry whose group and id both match exactly, case
    // included; std::nullopt when none does.
    for (const ComponentText &text : allTexts) {
        if (QLatin1StringView(text.group) == group && QLatin1StringView(text.id) == id)
            return text;
    }
    return std::nullopt;
}

struct Row
{
    QString identity; // group/name as the file gives it
    std::optional<ComponentText> text; // none for an identity no catalogue has
    // The third column, the text the entry is expected to read; empty for a malformed line.
    QString shown;
};

// The rows of fileName; none when it cannot be read.
inline QList<Row> read(const QString &fileName)
{
    QList<Row> rows;
    QFile file(fileName);
    // Text mode turns "\r\n" into "\n" on reading, so chopping one '\n' is enough for files saved
    // with either line ending.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine());
        // The last line may have no newline at all.
        if (line.endsWith(u'\n'))
            line.chop(1);
        // Only truly empty lines and # notes are skipped; a line of blanks becomes a malformed
        // row.
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList parts = line.split(u'\t');
        // A tab inside the text column would also give more than three parts and land here.
        if (parts.size() != 3) {
            rows.append(Row{line, std::nullopt, QString()});
            continue;
        }
        rows.append(Row{parts[0] + u'/' + parts[1], find(parts[0], parts[1]), parts[2]});
    }
    return rows;
}

} // namespace ComponentTextRows
