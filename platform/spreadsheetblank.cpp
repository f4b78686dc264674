// The parts of a new empty workbook.
#include "platform/spreadsheetblank.h"

namespace platform::xlsx {

namespace {

// The XML declaration that part() puts before every part body; it declares UTF-8, which is the
// encoding part() then uses for the body.
const char kHeader[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
// The SpreadsheetML namespace, substituted as %1 into the workbook, styles and worksheet parts
// below.
const char kMain[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// The relationships namespace: it is both the r: prefix of the workbook and sheet and the stem of
// every relationship Type URI below.
const char kRel[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Joins the declaration and the body, encoding the body as UTF-8 so that texts such as the font
// name 宋体 match the declared encoding.
QByteArray part(const QString& body) {
    return QByteArray(kHeader) + body.toUtf8();
}

} // namespace

Package blankPackage() {
    // Latin-1 conversion is enough here because both namespace URIs are plain ASCII.
    const QString main = QString::fromLatin1(kMain), rel = QString::fromLatin1(kRel);
    Package p;
    // Defaults cover every .rels and .xml part by extension; Overrides give the workbook, sheet1
    // and styles parts their own types. Any later part with no Override falls back to the generic
    // application/xml.
    p.setPart(QStringLiteral("[Content_Types].xml"),
              part(QStringLiteral(
                  "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                  "<Default Extension=\"rels\" "
                  "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                  "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                  "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
                  "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                  "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/"
                  "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
                  "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/"
                  "vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
                  "</Types>")));
    // The package root relationship that points a reader at xl/workbook.xml; its rId1 is separate
    // from the rId1 in the workbook's own relationships.
    p.setPart(QStringLiteral("_rels/.rels"),
              part(QStringLiteral("<Relationships "
                                  "xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                                  "relationships\"><Relationship Id=\"rId1\" Type=\"%1/"
                                  "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>")
                       .arg(rel)));
    // One sheet, Sheet1, whose r:id rId1 is resolved through xl/_rels/workbook.xml.rels to
    // worksheets/sheet1.xml. activeTab 0 makes it the sheet shown on open, and fullCalcOnLoad asks
    // the reading program to recalculate every formula.
    p.setPart(QStringLiteral("xl/workbook.xml"),
              part(QStringLiteral("<workbook xmlns=\"%1\" xmlns:r=\"%2\"><bookViews>"
                                  "<workbookView activeTab=\"0\"/></bookViews><sheets>"
                                  "<sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
                                  "<calcPr fullCalcOnLoad=\"1\"/></workbook>")
                       .arg(main, rel)));
    // Targets are relative to xl/. rId1 must match the r:id of the sheet in workbook.xml, and rId2
    // links the styles part.
    p.setPart(QStringLiteral("xl/_rels/workbook.xml.rels"),
              part(QStringLiteral("<Relationships "
                                  "xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                                  "relationships\">"
                                  "<Relationship Id=\"rId1\" Type=\"%1/worksheet\" "
                                  "Target=\"worksheets/sheet1.xml\"/>"
                                  "<Relationship Id=\"rId2\" Type=\"%1/styles\" "
                                  "Target=\"styles.xml\"/></Relationships>")
                       .arg(rel)));
    // A minimal stylesheet: one 11-point 宋体 font, the two fills none and gray125 that lead every
    // SpreadsheetML fill list, and one border. cellXfs entry 0 is the style of every cell that
    // carries no s attribute.
    p.setPart(
        QStringLiteral("xl/styles.xml"),
        part(QStringLiteral("<styleSheet xmlns=\"%1\"><fonts count=\"1\"><font><sz val=\"11\"/>"
                            "<name val=\"宋体\"/><family val=\"2\"/><charset val=\"134\"/></font>"
                            "</fonts><fills count=\"2\"><fill><patternFill patternType=\"none\"/>"
                            "</fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
                            "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/>"
                            "</border></borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" "
                            "fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
                            "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
                            "borderId=\"0\" xfId=\"0\"/></cellXfs><cellStyles count=\"1\">"
                            "<cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
                            "</styleSheet>")
                 .arg(main)));
    // Elements appear in the order the worksheet schema requires. The dimension A1 is what
    // sheetDimension gives for an empty sheet, and tabSelected agrees with activeTab 0.
    p.setPart(QStringLiteral("xl/worksheets/sheet1.xml"),
              part(QStringLiteral("<worksheet xmlns=\"%1\" xmlns:r=\"%2\"><dimension ref=\"A1\"/>"
                                  "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/>"
                                  "</sheetViews><sheetFormatPr defaultRowHeight=\"13.5\"/>"
                                  "<sheetData/><pageMargins left=\"0.7\" right=\"0.7\" "
                                  "top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
                                  "</worksheet>")
                       .arg(main, rel)));
    // Parts are held in insertion order, and write() emits them in that order, so
    // [Content_Types].xml comes first in the zip.
    return p;
}

} // namespace platform::xlsx
