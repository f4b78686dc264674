// Writes the report templates Print1.xlsx, PrintHZ.xlsx and Print2.xlsx into a folder.
// Usage: sevrinta_templategen <data.sql> <output folder>
#include "sheets.h"

#include <cstdio>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

using namespace templategen;

namespace {

// The formats are made in the new workbook before `fill` runs, because its sheets use them. The
// file is written when the workbook is closed.
void write(const std::string& path,
           const std::function<void(lxw_workbook*, const Formats&)>& fill) {
    lxw_workbook* book = workbook_new(path.c_str());
    if (!book)
        throw std::runtime_error("cannot create " + path);
    const Formats formats = makeFormats(book);
    fill(book, formats);
    check(workbook_close(book), path);
}

} // namespace

int main(int argc, char** argv) {
    // Exit status is 2 for wrong arguments, 1 for any std::exception from reading codes or writing
    // a workbook, and 0 on success.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <data.sql> <output folder>\n", argv[0]);
        return 2;
    }
    try {
        // The codes are read once and used by the first two workbooks; Print2 needs none.
        const Codes codes = readCodes(argv[1]);
        const std::string folder = std::string(argv[2]) + "/";
        // The workbooks are written in turn, so an exception leaves the files already closed in
        // place and skips the rest.
        write(folder + "Print1.xlsx",
              [&](lxw_workbook* b, const Formats& f) { annexSheets(b, f, codes); });
        write(folder + "PrintHZ.xlsx",
              [&](lxw_workbook* b, const Formats& f) { summarySheets(b, f, codes); });
        write(folder + "Print2.xlsx",
              [&](lxw_workbook* b, const Formats& f) { surveySheets(b, f); });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "templategen: %s\n", e.what());
        return 1;
    }
    return 0;
}
