/*
 * Puts Italian texts into the program's components and into Qt itself, by three separate
 * installers. installComponentTexts and installAddedTexts each walk one constant table of
 * text-to-replacement rows and hand every row to ComponentTexts::registerReplacement; the two
 * tables name no text in common, so the order in which they run decides no text. installQtTexts
 * loads Qt's own qtbase catalogue for Italian from the Qt installation and installs it on the
 * running application, so a QCoreApplication must exist before it is called. The tables are
 * read-only constexpr data and nothing else is shared between the installers.
 */
#include "i18n/UCXTRANSLATE.h"

#include "platform/texts/ComponentTexts.h"
#include "platform/texts/EditorTexts.h"
#include "platform/texts/FilterControlTexts.h"
#include "platform/texts/FilterTexts.h"
#include "platform/texts/GridTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Pairs a component text with the words shown for it; the same shape serves both tables, so one
// loop form registers either.
struct Translation
{
    // The component message that is replaced, named by a constant of one of the texts headers
    // included above.
    ComponentText text;
    // Read by QString::fromLatin1, so each byte becomes the character of the same code: ASCII such
    // as "e' uguale a" passes unchanged, while the two bytes of a UTF-8 accented letter would come
    // out as two other characters.
    const char *replacement; // ASCII: an accented vowel is written as vowel and apostrophe
};

// Registered in this order. Some rows set the default again or only change its case: they are
// kept so that the table says, for every text it names, what the user reads.
constexpr Translation translations[] = {
    {FilterControlTexts::GroupAnd, "AND"},
    {FilterControlTexts::GroupOr, "OR"},
    {FilterControlTexts::GroupNotAnd, "NOT AND"},
    {FilterControlTexts::GroupNotOr, "NOT OR"},
    {FilterControlTexts::TopRowLabel, "Filtra"},
    {FilterControlTexts::AddCondition, "Aggiungi una &Condizione"},
    {FilterControlTexts::AddGroup, "Aggiungi &Gruppo"},
    {FilterControlTexts::RemoveRow, "&Rimuovi Riga"},
    {FilterControlTexts::ClearAll, "Azzera tutto"},
    {FilterControlTexts::AddConditionHint, "premi qui per aggiungere una nuova condizione"},
    {FilterControlTexts::NestedGroupCaption, "<Sottogruppo>"},
    {FilterControlTexts::RootCaption, "<Gruppo principale>"},
    {FilterControlTexts::EmptyValue, "<vuoto>"},
    {FilterControlTexts::CannotBuildFilter, "Can't build filter from source"},
    {FilterControlTexts::CustomFilterCaption, "Custom Filter"},
    {FilterControlTexts::InvalidValue, "Valore non valido"},
    {FilterControlTexts::WildcardUse, "Usa"},
    {FilterControlTexts::SingleCharacterHint, "per rappresentare ogni singolo carattere"},
    {FilterControlTexts::AnySeriesHint, "per rappresentare qualsiasi serie di caratteri"},
    {FilterControlTexts::CustomFilterAnd, "AND"},
    {FilterControlTexts::CustomFilterOr, "OR"},
    {FilterControlTexts::ShowRowsWhere, "Mostra le righe dove:"},
    {FilterControlTexts::FilterBuilderCaption, "Generazione filtro"},
    {FilterControlTexts::UntitledFileName, "untitled.flt"},
    {FilterControlTexts::OpenDialogTitle, "Apri un filtro esistente"},
    {FilterControlTexts::SaveDialogTitle, "Salva in un file il filtro attivo"},
    {FilterControlTexts::SaveAs, "&Salva come..."},
    {FilterControlTexts::Open, "A&pri..."},
    {FilterControlTexts::Apply, "&Applica"},
    {FilterControlTexts::Ok, "OK"},
    {FilterControlTexts::Cancel, "Annulla"},
    {FilterControlTexts::DefaultExtension, "flt"},
    {FilterControlTexts::FileTypes, "Filters ( *.flt )|*.flt"},
    {FilterTexts::Equal, "e' uguale a"},
    {FilterTexts::NotEqual, "e' diverso da"},
    {FilterTexts::Less, "e' minore di"},
    {FilterTexts::LessEqual, "e' minore o uguale a"},
    {FilterTexts::Greater, "e' maggiore di"},
    {FilterTexts::GreaterEqual, "e' maggiore o uguale a"},
    {FilterTexts::Like, "like"},
    {FilterTexts::NotLike, "not like"},
    {FilterTexts::Between, "nel range tra"},
    {FilterTexts::NotBetween, "fuori dal range tra"},
    {FilterTexts::In, "incluso"},
    {FilterTexts::NotIn, "non incluso"},
    {FilterTexts::Yesterday, "e' ieri"},
    {FilterTexts::Today, "e' oggi"},
    {FilterTexts::Tomorrow, "e' domani"},
    {FilterTexts::LastWeek, "is last week"},
    {FilterTexts::LastMonth, "is last month"},
    {FilterTexts::LastYear, "is last year"},
    {FilterTexts::ThisWeek, "is this week"},
    {FilterTexts::ThisMonth, "is this month"},
    {FilterTexts::ThisYear, "is this year"},
    {FilterTexts::NextWeek, "is next week"},
    {FilterTexts::NextMonth, "is next month"},
    {FilterTexts::NextYear, "is next year"},
    {FilterTexts::And, "AND"},
    {FilterTexts::Or, "OR"},
    {FilterTexts::Not, "not"},
    {FilterTexts::Blank, "blank"},
    {FilterTexts::Blanks, "e' vuoto"},
    {FilterTexts::NonBlanks, "non e' vuoto"},
    {FilterTexts::BeginsWith, "comincia con"},
    {FilterTexts::NotBeginsWith, "non comincia con"},
    {FilterTexts::EndsWith, "finisce con"},
    {FilterTexts::NotEndsWith, "non finisce con"},
    {FilterTexts::Contains, "contiene"},
    {FilterTexts::NotContains, "non contiene"},
    {FilterTexts::DropDownAll, "(Tutti)"},
    {FilterTexts::DropDownCustom, "(Personalizza...)"},
    {FilterTexts::DropDownBlanks, "(Vuoti)"},
    {FilterTexts::DropDownNonBlanks, "(NonVuoti)"},
    {GridTexts::DeleteConfirmationCaption, "Confirm"},
    {GridTexts::DeleteRecord, "Delete record?"},
    {GridTexts::DeleteSelectedRecords, "Delete all selected records?"},
    {GridTexts::NoDataToDisplay, "<Nessuna riga da mostrare>"},
    {GridTexts::NewItemRow, "Click here to add a new row"},
    {GridTexts::FilterIsEmpty, "<Nessun filtro>"},
    {GridTexts::CustomizationCaption, "Customization"},
    {GridTexts::CustomizationColumns, "Columns"},
    {GridTexts::GroupByBoxHint, "Per raggruppare per una colonna trascinarla qui.."},
    {GridTexts::FilterCustomize, "Filtra..."},
    {GridTexts::QuickColumnCustomizationHint, "Click here to select visible columns"},
    {GridTexts::CustomizationBands, "Bands"},
    {GridTexts::QuickBandCustomizationHint, "Click here to select visible bands"},
    {GridTexts::CustomizationRows, "Rows"},
    {GridTexts::ExportGridViewMissing, "Grid view does not exist"},
    {GridTexts::ExportActiveLevelMissing, "Active grid level does not exist"},
    {GridTexts::CannotCreateExportFile, "Can't create the export output file"},
};

// Not part of the table above, so that it keeps its entries: the texts that came with the
// keyboard and screen reader access, and the filter files' messages.
constexpr Translation addedTranslations[] = {
    {EditorTexts::DateDropDown, "Apri il calendario"},
    {GridTexts::GroupRowCount, "righe: %1"},
    {GridTexts::FilterBoxName, "Filtro"},
    {GridTexts::FilterRemove, "Togli il filtro"},
    {GridTexts::FilterActive, "Filtro attivo"},
    {GridTexts::FindCaption, "Trova:"},
    {GridTexts::FindClose, "Chiudi la ricerca"},
    {GridTexts::MenuSortAscending, "Ordina &crescente"},
    {GridTexts::MenuSortDescending, "Ordina &decrescente"},
    {GridTexts::MenuClearSorting, "&Nessun ordinamento"},
    {GridTexts::MenuGroupBy, "&Raggruppa per"},
    {GridTexts::MenuUngroup, "&Togli raggruppamento"},
    {GridTexts::MenuExpandAll, "&Espandi tutti i gruppi"},
    {GridTexts::MenuCollapseAll, "C&omprimi tutti i gruppi"},
    {GridTexts::MenuFilterColumn, "&Filtra colonna"},
    {GridTexts::MenuFilterBuilder, "&Generazione filtro..."},
    {GridTexts::MenuColumns, "Co&lonne..."},
    {GridTexts::MenuExport, "Es&porta..."},
    // The messages of filter files, with the limits a file must keep.
    {FilterControlTexts::CannotOpenFilterFile, "Non e' stato possibile aprire il file di filtro \"%1\""},
    {FilterControlTexts::CannotSaveFilterFile, "Non e' stato possibile salvare il file di filtro \"%1\""},
    {FilterControlTexts::NotAFilterFile, "Il file \"%1\" non e' un file di filtro"},
    {FilterControlTexts::DamagedFilterFile, "Il file di filtro \"%1\" e' danneggiato"},
    {FilterControlTexts::UnknownFilterColumn, "Il file di filtro \"%1\" nomina una colonna che qui non c'e': %2"},
    {FilterControlTexts::FilterFileTooLarge,
     "Il file di filtro \"%1\" e' piu' grande di %2 MB, il massimo che si puo' aprire"},
    {FilterControlTexts::TooManyFilterConditions,
     "Il file di filtro \"%1\" ha piu' di %2 condizioni, il massimo che si puo' aprire"},
    {FilterControlTexts::FilterGroupsTooDeep,
     "Il file di filtro \"%1\" annida i gruppi per piu' di %2 livelli, il massimo che si puo' aprire"},
    {FilterControlTexts::FilterValueTooLong,
     "Il file di filtro \"%1\" ha un valore piu' lungo di %2 KB, il massimo che si puo' aprire"},
    // The spreadsheet export's messages.
    {GridTexts::CannotWriteExportFile, "Non e' stato possibile scrivere il file \"%1\": %2"},
    {GridTexts::TooManyRowsForSheet, "La lista ha %1 righe, piu' delle %2 che un foglio puo' contenere"},
};

} // namespace

// Registers each row of the main table, first to last, converting its replacement to a QString on
// the way.
void installComponentTexts()
{
    // fromLatin1 runs per row at call time, so the table stays plain constexpr C strings and a
    // QString is built only when a row is registered.
    for (const Translation &t : translations)
        ComponentTexts::registerReplacement(t.text, QString::fromLatin1(t.replacement));
}

// Registers the second table the same way. Its menu rows each keep one & before a letter, the Qt
// marker for the keyboard accelerator, and the letters differ across all the grid menu rows (c, d,
// N, R, T, E, o, F, G, l, p), so "Ordina &crescente" and "Ordina &decrescente" answer to C and D.
void installAddedTexts()
{
    for (const Translation &t : addedTranslations)
        ComponentTexts::registerReplacement(t.text, QString::fromLatin1(t.replacement));
}

// Returns true only when the Italian qtbase catalogue was found and installed; false leaves Qt's
// own dialogs and buttons with their built-in texts.
bool installQtTexts()
{
    // Parented to the application object, so the translator lives as long as the application and
    // is deleted with it; with no QCoreApplication yet, instance() gives null and the translator
    // would have no owner.
    auto *translator = new QTranslator(QCoreApplication::instance());
    // QTranslator::load builds file names from the locale's UI languages, e.g. qtbase_it_IT.qm and
    // then qtbase_it.qm, and looks for them in Qt's translations folder; the first one that loads
    // is used.
    if (!translator->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // A translator that did not load is never installed, so it is deleted here instead of
        // staying a child of the application until exit.
        delete translator;
        return false;
    }
    // installTranslator returns false for an empty translator; on true, Qt looks its texts up in
    // this catalogue after any translator installed later and before any installed earlier.
    return QCoreApplication::installTranslator(translator);
}
