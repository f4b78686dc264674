// A new workbook of one sheet written row by row, for sheets too large to hold in memory: each
// row goes to a temporary file as it is added, and saving packs that file into the workbook.
// The saved file is the one a Workbook::createEmpty() given the same cells and widths saves.
#pragma once

#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

namespace platform {

class StreamedWorkbook {
public:
    // The rows wait in a file of the temporary folder (platform::temporaryFolder());
    // SpreadsheetError naming that folder when no file can be made there.
    StreamedWorkbook();
    ~StreamedWorkbook();

    // The next row (row 1 first), its values from column 1 on, stored as Workbook::setCell
    // stores them. A row without values stays empty. A row past the sheet's last row, or
    // values past its last column, raise SpreadsheetError.
    void appendRow(const QVariantList& values);
    // Width in characters of every column, as Workbook::setColumnWidth.
    void setColumnWidth(double characters);

    // Saves the workbook; the caller has removed any file of that name. `working` is called
    // every few dozen kilobytes of the save, so that a window can stay alive.
    void saveAs(const QString& path, const std::function<void()>& working = {});

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace platform
