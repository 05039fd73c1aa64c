/*
 * Declares the grid's own texts as ComponentText constants under one group name, each with its key
 * and its English default. They are grouped by the part of the grid that shows them: delete
 * confirmation, empty states, the parts assistive technology reads, the find bar, the view menu,
 * customisation and export. Texts holding %1 or %2 leave those places to be filled in when they
 * are shown.
 */
#pragma once

#include "platform/texts/ComponentText.h"

// Texts of the grid itself.
namespace GridTexts {

// Every constant in this namespace names this group, so changing it moves all of them together.
inline constexpr char Group[] = "cxGridStrs";

// Delete confirmation.
inline constexpr ComponentText DeleteConfirmationCaption{Group, "DeleteConfirmationCaption", "Confirm"};
// One record and a selection of records each have an entry of their own.
inline constexpr ComponentText DeleteRecord{Group, "DeleteRecord", "Delete record?"};
inline constexpr ComponentText DeleteSelectedRecords{Group, "DeleteSelectedRecords", "Delete all selected records?"};

// Empty grid, new-item row, filter box, group-by box.
inline constexpr ComponentText NoDataToDisplay{Group, "NoDataToDisplay", "<No data to display>"};
inline constexpr ComponentText NewItemRow{Group, "NewItemRow", "Click here to add a new row"};
inline constexpr ComponentText FilterIsEmpty{Group, "FilterIsEmpty", "<Filter is Empty>"};
inline constexpr ComponentText GroupByBoxHint{Group, "GroupByBoxHint", "Drag a column header here to group by that column"};
// The ellipsis marks an item that leads on to a further window before anything happens.
inline constexpr ComponentText FilterCustomize{Group, "FilterCustomize", "Customize..."};

// What assistive technology reads of the parts that paint no words of their own.
inline constexpr ComponentText GroupRowCount{Group, "GroupRowCount", "rows: %1"};
inline constexpr ComponentText FilterBoxName{Group, "FilterBoxName", "Filter"};
inline constexpr ComponentText FilterRemove{Group, "FilterRemove", "Remove the filter"};
inline constexpr ComponentText FilterActive{Group, "FilterActive", "Filter on"};

// The find bar.
inline constexpr ComponentText FindCaption{Group, "FindCaption", "Find:"};
inline constexpr ComponentText FindClose{Group, "FindClose", "Close the find"};

// The view's own menu.
inline constexpr ComponentText MenuSortAscending{Group, "MenuSortAscending", "Sort &Ascending"};
inline constexpr ComponentText MenuSortDescending{Group, "MenuSortDescending", "Sort &Descending"};
inline constexpr ComponentText MenuClearSorting{Group, "MenuClearSorting", "&Clear Sorting"};
inline constexpr ComponentText MenuGroupBy{Group, "MenuGroupBy", "&Group By"};
inline constexpr ComponentText MenuUngroup{Group, "MenuUngroup", "&Ungroup"};
inline constexpr ComponentText MenuExpandAll{Group, "MenuExpandAll", "&Expand All"};
inline constexpr ComponentText MenuCollapseAll{Group, "MenuCollapseAll", "C&ollapse All"};
inline constexpr ComponentText MenuFilterColumn{Group, "MenuFilterColumn", "&Filter Column"};
inline constexpr ComponentText MenuFilterBuilder{Group, "MenuFilterBuilder", "Filter &Builder..."};
inline constexpr ComponentText MenuColumns{Group, "MenuColumns", "Co&lumns..."};
inline constexpr ComponentText MenuExport{Group, "MenuExport", "E&xport..."};

// Customisation form and quick customisation.
inline constexpr ComponentText CustomizationCaption{Group, "CustomizationCaption", "Customization"};
// Columns and bands each have a quick-customisation hint; CustomizationRows has none.
inline constexpr ComponentText CustomizationColumns{Group, "CustomizationColumns", "Columns"};
inline constexpr ComponentText QuickColumnCustomizationHint{Group, "QuickColumnCustomizationHint", "Click here to select visible columns"};
inline constexpr ComponentText CustomizationBands{Group, "CustomizationBands", "Bands"};
inline constexpr ComponentText QuickBandCustomizationHint{Group, "QuickBandCustomizationHint", "Click here to select visible bands"};
inline constexpr ComponentText CustomizationRows{Group, "CustomizationRows", "Rows"};

// Export errors.
inline constexpr ComponentText ExportGridViewMissing{Group, "ExportGridViewMissing", "Grid view does not exist"};
inline constexpr ComponentText ExportActiveLevelMissing{Group, "ExportActiveLevelMissing", "Active grid level does not exist"};
inline constexpr ComponentText CannotCreateExportFile{Group, "CannotCreateExportFile", "Can't create the export output file"};
// The spreadsheet export: the file and the reason the system gives; the rows listed and a sheet's.
inline constexpr ComponentText CannotWriteExportFile{Group, "CannotWriteExportFile", "Can't write the file \"%1\": %2"};
inline constexpr ComponentText TooManyRowsForSheet{Group, "TooManyRowsForSheet", "The list holds %1 rows, more than the %2 a sheet can hold"};

} // namespace GridTexts
