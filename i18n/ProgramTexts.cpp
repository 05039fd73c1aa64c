/*
 * Adds the Italian filter-file messages through ComponentTexts::registerReplacement, one call per
 * row of a constant table, each ASCII text widened with QString::fromLatin1.
 */
#include "i18n/ProgramTexts.h"

#include "platform/texts/ComponentTexts.h"
#include "platform/texts/FilterControlTexts.h"

namespace {

struct Translation
{
    ComponentText text;
    const char *replacement; // ASCII, as the rest of the program's messages
};

// These rows carry word for word the texts of the filter-file rows of addedTranslations in
// UCXTRANSLATE.cpp, so which of the two installers runs last does not change what the user reads;
// editing one table alone would.
constexpr Translation translations[] = {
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
};

} // namespace

// Registers the rows first to last; the %1 and %2 markers stay in the texts as written.
void installProgramTexts()
{
    for (const Translation &t : translations)
        ComponentTexts::registerReplacement(t.text, QString::fromLatin1(t.replacement));
}
