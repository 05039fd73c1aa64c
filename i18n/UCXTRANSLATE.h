#pragma once

// Installs the Italian texts of the grid, filter and dialog components. Runs once at start-up,
// before the data module and any window exist: a grid view and a filter builder copy some texts
// when they are created. Running it again registers the same texts and changes nothing.
void installComponentTexts();

// Installs the Italian texts the program's components add to those of the table above: what
// assistive technology reads, the entries of the call list's own menu, the messages of filter
// files and of the spreadsheet export. Runs right after installComponentTexts(), and again changes
// nothing.
void installAddedTexts();

// Installs Qt's own texts in Italian, as Qt ships them: its standard dialogs (the export's save
// dialog, the filter files' open and save dialogs) and the edit boxes' menus. Needs the
// application object. Where those translations are not installed the texts stay in English, and
// the answer is false.
bool installQtTexts();
