// One worksheet part of a workbook as an XML tree: its cells, columns, merged cells and the
// insertion of a row.
#include "platform/spreadsheetsheet.h"

#include "platform/spreadsheeterror.h"
#include "platform/spreadsheetreference.h"

#include <QList>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <sstream>

namespace platform::xlsx {

namespace {

// The order of a worksheet's children that Excel insists on.
const char* const kOrder[] = {"sheetPr",
                              "dimension",
                              "sheetViews",
                              "sheetFormatPr",
                              "cols",
                              "sheetData",
                              "sheetCalcPr",
                              "sheetProtection",
                              "protectedRanges",
                              "scenarios",
                              "autoFilter",
                              "sortState",
                              "dataConsolidate",
                              "customSheetViews",
                              "mergeCells",
                              "phoneticPr",
                              "conditionalFormatting",
                              "dataValidations",
                              "hyperlinks",
                              "printOptions",
                              "pageMargins",
                              "pageSetup",
                              "headerFooter",
                              "rowBreaks",
                              "colBreaks",
                              "customProperties",
                              "cellWatches",
                              "ignoredErrors",
                              "smartTags",
                              "drawing",
                              "legacyDrawing",
                              "legacyDrawingHF",
                              "picture",
                              "oleObjects",
                              "controls",
                              "webPublishItems",
                              "tableParts",
                              "extLst"};

// Finds the position of `name` in kOrder by comparing it with each entry in turn. A name that is
// not in the list gets one past the last index, so it ranks after every known element.
int orderOf(const char* name) {
    for (int i = 0; i < int(std::size(kOrder)); ++i)
        if (std::string_view(kOrder[i]) == name)
            return i;
    return int(std::size(kOrder));
}

// The child `name` of the worksheet, created in its place when missing.
pugi::xml_node ensureChild(pugi::xml_node ws, const char* name) {
    if (pugi::xml_node n = ws.child(name))
        return n;
    // A new child goes before the first element ranked after it. For example, adding "cols" (rank
    // 4) to a worksheet holding sheetViews (2) and sheetData (5) puts it just before sheetData.
    // Because an unknown element ranks after every known one, a known child is also placed before
    // any unknown element.
    const int rank = orderOf(name);
    for (pugi::xml_node c = ws.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && orderOf(c.name()) > rank)
            return ws.insert_child_before(name, c);
    // No element ranks after the new one, so it belongs at the end.
    return ws.append_child(name);
}

QString text(const pugi::xml_attribute& a) {
    return QString::fromUtf8(a.value());
}

int rowOf(pugi::xml_node row) {
    return row.attribute("r").as_int();
}

// Only the column part of the address is returned; callers take the row from the row element's own
// r attribute.
int columnOf(pugi::xml_node cell) {
    int r = 0, c = 0;
    parseCell(text(cell.attribute("r")), &r, &c);
    return c;
}

// An existing attribute is overwritten in place, so its position among the others is kept and no
// second attribute of the same name is ever added.
void setAttr(pugi::xml_node n, const char* name, const QString& value) {
    pugi::xml_attribute a = n.attribute(name);
    if (!a)
        a = n.append_attribute(name);
    a.set_value(value.toUtf8().constData());
}

} // namespace

// Copies `s` one UTF-16 unit at a time, dropping every unit that fails the rule. For example, "a",
// U+0001, "b" becomes "ab".
QString xmlSafe(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        // The pair is tested first because the next branch rejects every surrogate unit on its
        // own, including both halves of a valid pair.
        if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            out += c;
            out += s[++i];
        } else if (c == u'\t' || c == u'\n' || c == u'\r' ||
                   (c.unicode() >= 0x20 && !c.isSurrogate() && c.unicode() < 0xFFFE)) {
            out += c;
        }
    }
    return out;
}

// Only an invalid QVariant counts as nothing, and only integer and floating types count as
// numbers. Every other type, bool and dates included, is stored as text through toString.
ValueKind valueKind(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return ValueKind::None;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return ValueKind::Number;
    default:
        return ValueKind::Text;
    }
}

// Parsing uses kParse, so whitespace-only texts survive the round trip. A parse failure, or a root
// that is not worksheet, throws before the tree is used.
Sheet::Sheet(const QByteArray& xml) {
    const pugi::xml_parse_result ok = m_doc.load_buffer(xml.constData(), xml.size(), kParse);
    if (!ok || !m_doc.child("worksheet"))
        throw SpreadsheetError(QStringLiteral("工作表内容无法读取"));
    // findRow appends rows to sheetData(); without this element it would work on a null node, and
    // pugixml's appends to a null node create nothing.
    ensureChild(m_doc.child("worksheet"), "sheetData");
    normalise();
}

// Rows and cells may leave out their address; giving every one of them its address keeps the
// lookups simple.
void Sheet::normalise() {
    // A row without r takes the previous row's number plus one, and the first such row takes 1. A
    // cell without r takes the column after the previous cell: an unnumbered cell after C6 becomes
    // D6.
    int nextRow = 1;
    for (pugi::xml_node row : sheetData().children("row")) {
        if (!row.attribute("r"))
            setAttr(row, "r", QString::number(nextRow));
        const int r = rowOf(row);
        nextRow = r + 1;
        int nextColumn = 1;
        for (pugi::xml_node c : row.children("c")) {
            if (!c.attribute("r"))
                setAttr(c, "r", cellAddress(r, nextColumn));
            nextColumn = columnOf(c) + 1;
        }
    }
}

pugi::xml_node Sheet::sheetData() const {
    return m_doc.child("worksheet").child("sheetData");
}

QByteArray Sheet::xml(const QString& dimension) {
    // The dimension: the smallest range holding every stored cell.
    int top = 0, bottom = 0, left = 0, right = 0;
    for (pugi::xml_node row : sheetData().children("row")) {
        pugi::xml_node first = row.child("c");
        if (!first)
            continue;
        const int r = rowOf(row);
        const int l = columnOf(first), rt = columnOf(row.last_child());
        // The first row with cells sets the top and seeds both edges. Rows are kept ascending, so
        // bottom is simply the last row seen.
        if (!top)
            top = r, left = l, right = rt;
        bottom = r;
        left = std::min(left, l);
        right = std::max(right, rt);
    }
    // A caller-given dimension takes precedence; the streamed workbook passes one because its rows
    // are not in this tree.
    const QString dim = !dimension.isEmpty() ? dimension : sheetDimension(top, left, bottom, right);
    setAttr(ensureChild(m_doc.child("worksheet"), "dimension"), "ref", dim);

    // A formula's stored result was worked out before our writes. Full calculation on load
    // is asked for, but a reader that trusts stored results (LibreOffice does) would show
    // the stale one, so none is kept and every reader works the formulas out.
    for (pugi::xpath_node f : sheetData().select_nodes(".//c[f]")) {
        pugi::xml_node c = f.node();
        // The t attribute goes too, because it describes the type of the cached result (str, b, e)
        // that has just been removed.
        c.remove_child("v");
        c.remove_attribute("t");
    }

    std::ostringstream out;
    // Raw format writes no whitespace between elements, and StreamedWorkbook::saveAs searches this
    // exact output for "<sheetData/>".
    m_doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return QByteArray::fromStdString(out.str());
}

QString Sheet::dimension() const {
    return text(m_doc.child("worksheet").child("dimension").attribute("ref"));
}

// Rows are kept in ascending r order. A row past the last one is appended; otherwise the last row
// and then the cached row and its two neighbours are tried before a full scan. The scan inserts a
// missing row before the first higher one. m_lastRow is used only while it is still a child of
// sheetData.
pugi::xml_node Sheet::findRow(int r, bool create) {
    pugi::xml_node data = sheetData();
    pugi::xml_node last = data.last_child();
    // This covers an empty sheetData as well as a row beyond every stored row.
    if (!last || rowOf(last) < r) {
        if (!create)
            return {};
        pugi::xml_node n = data.append_child("row");
        setAttr(n, "r", QString::number(r));
        return m_lastRow = n;
    }
    // Rows are mostly written top to bottom: the last row is the one asked for most often.
    if (rowOf(last) == r)
        return last;
    // Or one after another, up or down, near the row found before.
    if (m_lastRow && m_lastRow.parent() == data) {
        for (pugi::xml_node near :
             {m_lastRow, m_lastRow.previous_sibling("row"), m_lastRow.next_sibling("row")})
            if (near && rowOf(near) == r)
                return m_lastRow = near;
    }
    for (pugi::xml_node row : data.children("row")) {
        if (rowOf(row) == r)
            return m_lastRow = row;
        if (rowOf(row) > r) {
            if (!create)
                return {};
            pugi::xml_node n = data.insert_child_before("row", row);
            setAttr(n, "r", QString::number(r));
            return m_lastRow = n;
        }
    }
    return {};
}

// Finds the cell like findRow, keeping the row's cells in column order: it appends past the last
// cell, otherwise inserts before the first cell with a higher column. A new cell takes the default
// style of its row or column.
pugi::xml_node Sheet::findCell(int r, int column, bool create) {
    pugi::xml_node row = findRow(r, create);
    if (!row)
        return {};
    auto make = [&](pugi::xml_node before) {
        pugi::xml_node c = before ? row.insert_child_before("c", before) : row.append_child("c");
        setAttr(c, "r", cellAddress(r, column));
        if (const int s = defaultStyle(row, column))
            setAttr(c, "s", QString::number(s));
        // spans lists the row's column extent; a new cell may lie outside it, so the attribute is
        // dropped rather than left out of date.
        row.remove_attribute("spans");
        return c;
    };
    pugi::xml_node last = row.last_child();
    if (!last || columnOf(last) < column)
        return create ? make({}) : pugi::xml_node();
    for (pugi::xml_node c : row.children("c")) {
        if (columnOf(c) == column)
            return c;
        if (columnOf(c) > column)
            return create ? make(c) : pugi::xml_node();
    }
    return {};
}

// A row with customFormat gives its own s first; otherwise the first col element covering the
// column gives its style. 0 is the default style, which findCell leaves unwritten.
int Sheet::defaultStyle(pugi::xml_node row, int column) const {
    if (row.attribute("customFormat").as_bool())
        return row.attribute("s").as_int();
    for (pugi::xml_node col : m_doc.child("worksheet").child("cols").children("col"))
        if (col.attribute("min").as_int() <= column && column <= col.attribute("max").as_int())
            return col.attribute("style").as_int();
    return 0;
}

StoredCell Sheet::cell(int row, int column) const {
    StoredCell stored;
    // With create false, findCell adds no node; it is non-const only because it may update the
    // m_lastRow cache.
    pugi::xml_node c = const_cast<Sheet*>(this)->findCell(row, column, false);
    if (!c)
        return stored;
    stored.exists = true;
    stored.type = text(c.attribute("t"));
    stored.style = c.attribute("s").as_int();
    stored.formula = QString::fromUtf8(c.child("f").text().get());
    // The text of an inline string is its plain t followed by the t of each rich run: runs holding
    // "ab" and "c" give "abc". Other types return <v> unchanged, so a shared string ("s") gives
    // its index.
    if (stored.type == u"inlineStr") {
        pugi::xml_node is = c.child("is");
        stored.value = QString::fromUtf8(is.child("t").text().get());
        for (pugi::xml_node run : is.children("r"))
            stored.value += QString::fromUtf8(run.child("t").text().get());
    } else {
        stored.value = QString::fromUtf8(c.child("v").text().get());
    }
    return stored;
}

// Removing every child drops v, is and f together, which is how setText and setNumber replace a
// formula. The r and s attributes stay, so the style is kept.
void Sheet::clearValue(pugi::xml_node cell) {
    cell.remove_attribute("t");
    while (pugi::xml_node n = cell.first_child())
        cell.remove_child(n);
}

void Sheet::setText(int row, int column, const QString& value) {
    pugi::xml_node c = findCell(row, column, true);
    clearValue(c);
    setAttr(c, "t", QStringLiteral("inlineStr"));
    pugi::xml_node t = c.append_child("is").append_child("t");
    const QString safe = xmlSafe(value);
    // Text with leading or trailing whitespace, such as " a", is marked xml:space="preserve" so
    // that readers keep the spaces.
    if (safe != safe.trimmed())
        t.append_attribute("xml:space") = "preserve";
    t.text().set(safe.toUtf8().constData());
}

void Sheet::setNumber(int row, int column, double value) {
    pugi::xml_node c = findCell(row, column, true);
    clearValue(c);
    // NaN and infinities leave the cell present with its style but empty. Finite values use the
    // shortest form that reads back exactly, so 0.1 is written as "0.1".
    if (std::isfinite(value))
        c.append_child("v").text().set(
            QString::number(value, 'g', QLocale::FloatingPointShortest).toUtf8().constData());
}

namespace {

// Excel's ColumnWidth counts characters of the standard font (7 pixels a digit); the file
// stores the width with the cell padding.
double storedWidth(double characters) {
    // For 10 characters: (70 + 5) / 7 = 10.714…, times 256 = 2742.86, floored to 2742, divided by
    // 256 gives 10.7109375.
    return std::floor((characters * 7 + 5) / 7 * 256) / 256;
}

// One run of columns in the rebuilt cols list. resized marks runs inside the requested span; a
// null source means a new col element for columns that had none.
struct ColumnRange {
    int min, max;
    pugi::xml_node source; // the col element whose other attributes it keeps
    bool resized;
};

} // namespace

// Every col overlapping the span is split into pieces outside it, which keep their width, and a
// resized piece inside it. Columns of the span that no col covers become new elements. For
// example, a col 2..6 and a call for 4..8 give 2..3 unchanged, 4..6 copied with the new width, and
// a new 7..8.
void Sheet::setColumnWidth(int first, int last, double characters) {
    pugi::xml_node cols = ensureChild(m_doc.child("worksheet"), "cols");
    QList<ColumnRange> ranges;
    for (pugi::xml_node col : cols.children("col")) {
        const int lo = col.attribute("min").as_int(), hi = col.attribute("max").as_int();
        if (hi < first || lo > last) {
            ranges.append({lo, hi, col, false});
            continue;
        }
        if (lo < first)
            ranges.append({lo, first - 1, col, false});
        ranges.append({std::max(lo, first), std::min(hi, last), col, true});
        if (hi > last)
            ranges.append({last + 1, hi, col, false});
    }
    // Columns of the span that had no col element yet.
    std::sort(ranges.begin(), ranges.end(),
              [](const ColumnRange& a, const ColumnRange& b) { return a.min < b.min; });
    // next is the first column of the span not yet covered. This walk assumes the stored col
    // elements do not overlap.
    int next = first;
    QList<ColumnRange> gaps;
    for (const ColumnRange& r : ranges) {
        if (r.max < first || r.min > last)
            continue;
        if (r.min > next)
            gaps.append({next, r.min - 1, {}, true});
        next = r.max + 1;
    }
    if (next <= last)
        gaps.append({next, last, {}, true});
    ranges += gaps;
    std::sort(ranges.begin(), ranges.end(),
              [](const ColumnRange& a, const ColumnRange& b) { return a.min < b.min; });

    // The new list is built in a separate document because its copies come from r.source, which
    // are children of cols. Those nodes must stay alive until every copy is made, and only then is
    // cols emptied.
    pugi::xml_document fresh;
    pugi::xml_node holder = fresh.append_child("cols");
    for (const ColumnRange& r : ranges) {
        pugi::xml_node col = r.source ? holder.append_copy(r.source) : holder.append_child("col");
        setAttr(col, "min", QString::number(r.min));
        setAttr(col, "max", QString::number(r.max));
        if (r.resized) {
            setAttr(col, "width", QString::number(storedWidth(characters), 'g', 17));
            setAttr(col, "customWidth", QStringLiteral("1"));
        }
    }
    while (pugi::xml_node n = cols.first_child())
        cols.remove_child(n);
    for (pugi::xml_node col : holder.children())
        cols.append_copy(col);
}

// This reverses storedWidth to the hundredth: 10.7109375 − 0.714… = 9.9967, which rounds to 10.00.
// A col without a width ends the search with the standard width, as does a column that no col
// covers.
double Sheet::columnWidth(int column) const {
    for (pugi::xml_node col : m_doc.child("worksheet").child("cols").children("col")) {
        if (column < col.attribute("min").as_int() || column > col.attribute("max").as_int())
            continue;
        if (col.attribute("hidden").as_bool())
            return 0;
        if (!col.attribute("width"))
            break;
        // The stored width less the padding, to the hundredth as ColumnWidth shows it.
        return std::round((col.attribute("width").as_double() - 5.0 / 7) * 100) / 100;
    }
    return 8.43;
}

void Sheet::insertRows(int at, int count, const QString& name) {
    if (count <= 0)
        return;
    // What the new rows copy, taken before anything moves: the formulas still address
    // the row `at` itself.
    pugi::xml_document pattern;
    // The pattern is copied before the renumbering below, because afterwards row `at` would find
    // the moved row under a new number, or nothing.
    if (pugi::xml_node source = findRow(at, false))
        pattern.append_copy(source);

    // Rows above `at` keep their numbers. With at 3 and count 2, row 3 becomes row 5 and its cell
    // B3 becomes B5.
    for (pugi::xml_node row : sheetData().children("row")) {
        const int r = rowOf(row);
        if (r >= at) {
            setAttr(row, "r", QString::number(r + count));
            for (pugi::xml_node c : row.children("c"))
                setAttr(c, "r", cellAddress(r + count, columnOf(c)));
        }
    }
    // Every reference of the sheet's formulas into the sheet itself, named or not.
    for (pugi::xpath_node f : sheetData().select_nodes(".//c/f")) {
        pugi::xml_node n = f.node();
        const QString formula = QString::fromUtf8(n.text().get());
        // ownSheet is true, so references without a sheet name move too.
        if (!formula.isEmpty())
            n.text().set(shiftFormula(formula, name, true, at, count).toUtf8().constData());
        // The ref of a shared or array formula names the cells it covers, so it moves like any
        // other range.
        if (n.attribute("ref"))
            setAttr(n, "ref", shiftRange(text(n.attribute("ref")), at, count));
    }

    pugi::xml_node ws = m_doc.child("worksheet");
    // These range lists move the same way, and a range that spans `at` grows by `count`.
    for (pugi::xml_node m : ws.child("mergeCells").children("mergeCell"))
        setAttr(m, "ref", shiftRange(text(m.attribute("ref")), at, count));
    for (pugi::xml_node cf : ws.children("conditionalFormatting"))
        setAttr(cf, "sqref", shiftRange(text(cf.attribute("sqref")), at, count));
    for (pugi::xml_node dv : ws.child("dataValidations").children("dataValidation"))
        setAttr(dv, "sqref", shiftRange(text(dv.attribute("sqref")), at, count));
    for (pugi::xml_node h : ws.child("hyperlinks").children("hyperlink"))
        setAttr(h, "ref", shiftRange(text(h.attribute("ref")), at, count));
    if (pugi::xml_node af = ws.child("autoFilter"))
        setAttr(af, "ref", shiftRange(text(af.attribute("ref")), at, count));
    // A break with id n lies below row n.
    for (pugi::xml_node brk : ws.child("rowBreaks").children("brk"))
        if (brk.attribute("id").as_int() >= at)
            setAttr(brk, "id", QString::number(brk.attribute("id").as_int() + count));

    // The new rows: the moved row's height and formats, and its formulas; no values. One by
    // one, the row inserted k insertions before the last stands k rows below `at` and has
    // seen its formulas moved by those k insertions.
    pugi::xml_node source = pattern.child("row");
    // When no row is stored at `at`, no rows are created; rows are sparse, so the gap stays empty.
    if (!source)
        return;
    // This search runs after renumbering, so the first row at or after `at` is the first moved
    // row, now at `at + count` or below.
    pugi::xml_node below; // the rows go above the first row that moved
    for (pugi::xml_node row : sheetData().children("row"))
        if (rowOf(row) >= at) {
            below = row;
            break;
        }
    // Counting k down while inserting each row before the previous one leaves the rows ascending.
    // For at 4 and count 3, row 6 is inserted first, then 5 above it, then 4.
    for (int k = count - 1; k >= 0; --k) {
        const int r = at + k;
        pugi::xml_node row =
            below ? sheetData().insert_child_before("row", below) : sheetData().append_child("row");
        setAttr(row, "r", QString::number(r));
        below = row;
        // Only height, format, visibility and outline attributes are copied; spans and the values
        // of the source are not.
        for (const char* a : {"s", "customFormat", "ht", "customHeight", "hidden", "outlineLevel"})
            if (pugi::xml_attribute v = source.attribute(a))
                row.append_attribute(a) = v.value();
        for (pugi::xml_node c : source.children("c")) {
            pugi::xml_node copy = row.append_child("c");
            setAttr(copy, "r", cellAddress(r, columnOf(c)));
            if (pugi::xml_attribute s = c.attribute("s"))
                copy.append_attribute("s") = s.value();
            pugi::xml_node f = c.child("f");
            const std::string_view kind = f.attribute("t").value();
            // Only plain formulas are copied. Shared or array formulas, and empty ones, leave a
            // cell that has a style but no formula.
            if (!f || !f.text() || !(kind.empty() || kind == "normal"))
                continue;
            const QString formula = QString::fromUtf8(f.text().get());
            // The row at k = 0 stands where the pattern did, so its text is kept as is; row at+k
            // has its references shifted by k. For example, =A4*2 in row 4 with at 4 gives =A5*2
            // in row 5 and =A6*2 in row 6, while a reference to A3 stays.
            copy.append_child("f").text().set(
                k == 0 ? f.text().get()
                       : shiftFormula(formula, name, true, at, k).toUtf8().constData());
        }
    }
}

// ownSheet is false, so only references that name otherSheet move. This sheet's own rows, ranges
// and formula refs stay where they are.
void Sheet::followInsertion(const QString& otherSheet, int at, int count) {
    for (pugi::xpath_node f : sheetData().select_nodes(".//c/f")) {
        pugi::xml_node n = f.node();
        const QString formula = QString::fromUtf8(n.text().get());
        if (!formula.isEmpty())
            n.text().set(shiftFormula(formula, otherSheet, false, at, count).toUtf8().constData());
    }
}

QStringList Sheet::mergedRanges() const {
    QStringList list;
    for (pugi::xml_node m : m_doc.child("worksheet").child("mergeCells").children("mergeCell"))
        list << text(m.attribute("ref"));
    return list;
}

// Only the first sheetView is changed. One with workbookViewId 0 is added when sheetViews has
// none. Deselecting removes the attribute rather than setting it to 0.
void Sheet::setTabSelected(bool selected) {
    pugi::xml_node ws = m_doc.child("worksheet");
    pugi::xml_node view = ensureChild(ws, "sheetViews").child("sheetView");
    if (!view) {
        view = ws.child("sheetViews").append_child("sheetView");
        view.append_attribute("workbookViewId") = "0";
    }
    if (selected)
        setAttr(view, "tabSelected", QStringLiteral("1"));
    else
        view.remove_attribute("tabSelected");
}

} // namespace platform::xlsx
