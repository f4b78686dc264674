// The spreadsheet layer: report workbooks (.xlsx) filled from templates, in place of driving
// a spreadsheet program.
#pragma once

#include "platform/spreadsheeterror.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace platform {

// One workbook held in memory. Writes go to the selected sheet; nothing reaches a file
// before saveAs().
//
// Macros: a workbook-level defined name whose text is one whole row of one sheet, such as
// InsZ1 = '综合1…'!$12:$12, is a macro of that name. Running it inserts one empty row at that
// row of that sheet (whichever sheet is selected); the row and everything below move down,
// and the new row takes the styles, height and formulas of the row that moved. A macro name
// stays on its row.
class Workbook {
public:
    // Opens a template as a new workbook of the caller's; the file itself is only read.
    static Workbook openTemplate(const QString& path);
    // A new empty workbook with one sheet, which is selected and active.
    static Workbook createEmpty();

    Workbook(Workbook&&) noexcept;
    Workbook& operator=(Workbook&&) noexcept;
    ~Workbook();

    QStringList sheetNames() const;
    // By full name (exactly as it stands) or by position from 1; a missing sheet is an error.
    void selectSheet(const QString& name);
    void selectSheet(int position);
    QString selectedSheet() const;

    // Cells of the selected sheet, by row and column letter ("E", "e") or column number.
    // Text is stored as text, numbers as numbers; an invalid value empties the cell. The cell
    // keeps its style.
    void setCell(int row, const QString& column, const QVariant& value);
    void setCell(int row, int column, const QVariant& value);
    // QString, double or bool; invalid when the cell holds no value.
    QVariant cell(int row, const QString& column) const;
    QVariant cell(int row, int column) const;
    QString cellFormula(int row, int column) const;
    int cellStyle(int row, int column) const;

    // Widths in characters of the standard font, as Excel's ColumnWidth.
    void setColumnWidth(double characters); // every column of the selected sheet
    void setColumnWidth(int firstColumn, int lastColumn, double characters);
    // 0 for a hidden column; the standard 8.43 where no width is set.
    double columnWidth(int column) const;

    QStringList macroNames() const;
    // Runs a macro of the workbook by name (letter case aside) `times` times in a row, in one
    // move of the rows below; a missing one is an error.
    void runMacro(const QString& name, int times = 1);

    // Facts of the selected sheet and the workbook, for checks.
    QStringList mergedRanges() const;
    QString dimension() const;
    // The text of a defined name, e.g. "_xlnm.Print_Area" of the selected sheet; empty when
    // there is none.
    QString definedName(const QString& name, bool ofSelectedSheet = false) const;

    // Saves the whole workbook as Office Open XML; the caller has removed any file of that
    // name. The workbook remembers the name.
    void saveAs(const QString& path);
    QString fileName() const;
    // The selected sheet becomes the one shown when the file is opened.
    void activateSheet();
    QString activeSheet() const;

private:
    friend class StreamedWorkbook;
    // Saves with the selected sheet's part of `size` bytes made by `read` as the file is
    // written (see Package::StreamedPart).
    void saveStreamed(const QString& path, qint64 size,
                      const std::function<qint64(char* buffer, qint64 capacity)>& read);

    struct Impl;
    explicit Workbook(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

} // namespace platform
