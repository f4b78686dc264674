// Checks of saved workbooks for the spreadsheet tests: a structural check of every sheet
// part, and a read-back through openpyxl, a reader that is not ours.
#include "tst_spreadsheetcheck.h"

#include "platform/spreadsheetpackage.h"
#include "platform/spreadsheetreference.h"

#include <QJsonDocument>
#include <QProcess>
#include <QXmlStreamReader>
#include <pugixml.hpp>

using namespace platform::xlsx;

namespace testing {

namespace {

// pugixml reads characters that XML forbids (U+FFFE, U+FFFF) without a word; spreadsheet
// programs refuse the whole file for them.
QString xmlFault(const QByteArray& bytes) {
    // Every token must be read, because QXmlStreamReader reports a forbidden character only when
    // it reaches it.
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd())
        reader.readNext();
    // An empty string means well formed; callers test isEmpty, not a flag.
    if (!reader.hasError())
        return {};
    return QStringLiteral("not well-formed at line %1, column %2: %3")
        .arg(reader.lineNumber())
        .arg(reader.columnNumber())
        .arg(reader.errorString());
}

// Returns the first fault of one worksheet part, or an empty string. The strict XML pass runs
// before pugixml so that pugixml's leniency cannot hide a forbidden character.
QString sheetFault(const QByteArray& bytes) {
    if (const QString fault = xmlFault(bytes); !fault.isEmpty())
        return fault;
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.constData(), bytes.size()))
        return QStringLiteral("not XML");
    // With no worksheet or sheetData element, pugixml gives null nodes whose child ranges are
    // empty. Such a part passes the row checks, and its empty dimension ref then differs from
    // "A1".
    pugi::xml_node ws = doc.child("worksheet");
    // Rows and columns are 1-based, so a zero top also means that no cell has been seen yet. A
    // zero lastRow admits any positive first row.
    int lastRow = 0, top = 0, bottom = 0, left = 0, right = 0;
    for (pugi::xml_node row : ws.child("sheetData").children("row")) {
        // as_int gives 0 for a missing r attribute, so a row without one fails the ascending check
        // below.
        const int r = row.attribute("r").as_int();
        // Rows must strictly ascend, so a repeated row number is a fault as well: rows 3 then 3
        // give "row 3 after row 3".
        if (r <= lastRow)
            return QStringLiteral("row %1 after row %2").arg(r).arg(lastRow);
        lastRow = r;
        int lastColumn = 0;
        for (pugi::xml_node c : row.children("c")) {
            int cr = 0, cc = 0;
            const QString address = QString::fromUtf8(c.attribute("r").value());
            // A cell must carry a parsable address whose row equals its row element's r; cell B4
            // inside row 5 is reported.
            if (!parseCell(address, &cr, &cc) || cr != r)
                return QStringLiteral("cell %1 in row %2").arg(address).arg(r);
            if (cc <= lastColumn)
                return QStringLiteral("cell %1 out of order").arg(address);
            lastColumn = cc;
            // The first cell sets top and both column bounds. Because rows ascend, bottom is
            // simply the latest row, while left and right widen across all rows. For cells C2, A5
            // and D5: top 2, bottom 5, left 1, right 4, so "A2:D5".
            if (!top)
                top = r, left = cc, right = cc;
            bottom = r;
            left = std::min(left, cc);
            right = std::max(right, cc);
        }
    }
    // A sheet without cells must declare A1, and a single cell declares only its own address, such
    // as "C2", not "C2:C2".
    QString expected = QStringLiteral("A1");
    if (top)
        expected = (top == bottom && left == right)
                       ? cellAddress(top, left)
                       : cellAddress(top, left) + u':' + cellAddress(bottom, right);
    const QString dim = QString::fromUtf8(ws.child("dimension").attribute("ref").value());
    if (dim != expected)
        return QStringLiteral("dimension %1, cells span %2").arg(dim, expected);
    pugi::xml_node merges = ws.child("mergeCells");
    // The count is taken even without a mergeCells element; it is then 0.
    const auto count =
        std::distance(merges.children("mergeCell").begin(), merges.children("mergeCell").end());
    // The count attribute is optional; it is compared only when both the element and the attribute
    // exist.
    if (merges && merges.attribute("count") && merges.attribute("count").as_int() != count)
        return QStringLiteral("merge count %1 of %2")
            .arg(merges.attribute("count").as_int())
            .arg(count);
    return {};
}

} // namespace

QString structuralFault(const QString& file) {
    const Package package = Package::read(file);
    int sheets = 0;
    // Only worksheet parts are checked. The first faulty one ends the scan, and its part name
    // prefixes the message.
    for (const QString& name : package.names()) {
        if (!name.startsWith(QStringLiteral("xl/worksheets/sheet")))
            continue;
        ++sheets;
        const QString fault = sheetFault(package.part(name));
        if (!fault.isEmpty())
            return name + QStringLiteral(": ") + fault;
    }
    // A package with no worksheet part is itself a fault.
    return sheets ? QString() : QStringLiteral("no sheet");
}

QJsonObject readBack(const QString& file) {
    QProcess python;
    // The script gets the workbook path as its only argument and is expected to print one JSON
    // object on standard output.
    python.start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral(SEVRINTA_SOURCE_DIR "/tests/platform/spreadsheet/readback.py"), file});
    // A failed start, a run longer than 60 seconds or a nonzero exit code all give the warning and
    // an empty object.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning("openpyxl could not read %s: %s", qPrintable(file),
                 python.readAllStandardError().constData());
        return {};
    }
    // Output that is not a JSON object also gives an empty object, but without a warning.
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

} // namespace testing
