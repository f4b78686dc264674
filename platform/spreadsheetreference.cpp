// A1 references of worksheets: column letters, cell addresses and moving references when
// rows are inserted.
#include "platform/spreadsheetreference.h"

#include <QRegularExpression>

namespace platform::xlsx {

// Bijective base 26 with no zero digit: "AB" gives 1*26+2 = 28. Empty text, more than three
// letters or any non-letter gives 0, the value callers treat as invalid.
int columnNumber(QStringView letters) {
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    int n = 0;
    for (QChar c : letters) {
        // Upper-casing makes "e" and "E" both 5.
        const char16_t u = c.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            return 0;
        n = n * 26 + (u - u'A' + 1);
    }
    return n;
}

// Inverse of columnNumber: 28 gives r=1 ('B'), then column=1 gives r=0 ('A'), so the result is
// "AB". A column of 0 or less gives empty text.
QString columnLetters(int column) {
    QString s;
    while (column > 0) {
        const int r = (column - 1) % 26;
        s.prepend(QChar(u'A' + r));
        column = (column - 1) / 26;
    }
    return s;
}

bool parseCell(QStringView address, int* row, int* column) {
    qsizetype i = 0;
    // Only ASCII letters count as the column part; the rest is read as the row.
    while (i < address.size() && address[i].isLetter() && address[i].unicode() < 128)
        ++i;
    const int c = columnNumber(address.left(i));
    bool ok = false;
    const int r = address.mid(i).toInt(&ok);
    // !ok is tested before front(), so an address with no digits never reaches front() on empty
    // text. The digit check rejects forms such as "B+12" that toInt would accept.
    if (c == 0 || !ok || r <= 0 || !address.mid(i).front().isDigit())
        return false;
    *row = r;
    *column = c;
    return true;
}

QString cellAddress(int row, int column) {
    return columnLetters(column) + QString::number(row);
}

QString sheetDimension(int top, int left, int bottom, int right) {
    // A top of 0 stands for a sheet with no cells, which is written as "A1".
    if (top == 0)
        return QStringLiteral("A1");
    if (top == bottom && left == right)
        return cellAddress(top, left);
    return cellAddress(top, left) + u':' + cellAddress(bottom, right);
}

namespace {

// One end of a reference ("$B$12", "$12", "B"): moves its row when it lies at or below atRow.
QString shiftEnd(const QString& end, int atRow, int by) {
    // The trailing digits are the row: "$B$12" gives 12 with the prefix "$B$" kept. "B" and "$B"
    // have none.
    static const QRegularExpression digits(QStringLiteral("(\\d+)$"));
    const QRegularExpressionMatch m = digits.match(end);
    if (!m.hasMatch())
        return end; // a whole column: no row to move
    const int row = m.captured(1).toInt();
    // Rows at atRow itself also move, because the inserted row pushes them down: at row 12 by 1,
    // "$B$12" becomes "$B$13" while "$B$11" stays.
    if (row < atRow)
        return end;
    return end.left(m.capturedStart(1)) + QString::number(row + by);
}

QString shiftArea(const QString& area, int atRow, int by) {
    const qsizetype colon = area.indexOf(u':');
    if (colon < 0)
        return shiftEnd(area, atRow, by);
    // Each end is moved on its own, so a range spanning the insertion grows: at 12 by 1, "A10:B14"
    // becomes "A10:B15".
    return shiftEnd(area.left(colon), atRow, by) + u':' + shiftEnd(area.mid(colon + 1), atRow, by);
}

QString unquote(const QString& sheet) {
    if (sheet.size() >= 2 && sheet.front() == u'\'' && sheet.back() == u'\'')
        return sheet.mid(1, sheet.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    return sheet;
}

} // namespace

// An sqref is a space-separated list of areas: "A1:B2 C12" at 12 by 2 becomes "A1:B2 C14".
QString shiftRange(const QString& sqref, int atRow, int by) {
    QStringList parts = sqref.split(u' ', Qt::SkipEmptyParts);
    for (QString& p : parts)
        p = shiftArea(p, atRow, by);
    return parts.join(u' ');
}

QString shiftFormula(const QString& formula, const QString& sheet, bool ownSheet, int atRow,
                     int by) {
    // A reference: an optional sheet, then a cell or cell range, a row range or a column
    // range; never part of a longer name and never a function name.
    static const QRegularExpression ref(
        QStringLiteral("(?<![\\w.$'\\]])"
                       "(?:('(?:[^']|'')+'|[\\w.]+)!)?"
                       "(\\$?[A-Za-z]{1,3}\\$?\\d+(?::\\$?[A-Za-z]{1,3}\\$?\\d+)?"
                       "|\\$?\\d+:\\$?\\d+"
                       "|\\$?[A-Za-z]{1,3}:\\$?[A-Za-z]{1,3})"
                       "(?![\\w(!.])"),
        QRegularExpression::UseUnicodePropertiesOption);

    QString out;
    qsizetype pos = 0;
    const qsizetype n = formula.size();
    while (pos < n) {
        // Text outside string literals is scanned; literals are copied as they are.
        qsizetype quote = formula.indexOf(u'"', pos);
        if (quote < 0)
            quote = n;
        const QString segment = formula.mid(pos, quote - pos);
        qsizetype last = 0;
        auto it = ref.globalMatch(segment);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            out += segment.mid(last, m.capturedStart(0) - last);
            const QString sheetPart = m.captured(1);
            // A reference with no sheet belongs to the formula's own sheet and moves only when
            // ownSheet is set. A qualified one moves only when its unquoted name equals sheet
            // exactly, letter case included.
            const bool target = sheetPart.isEmpty() ? ownSheet : unquote(sheetPart) == sheet;
            if (target) {
                // The sheet prefix is copied as written, quotes included.
                if (!sheetPart.isEmpty())
                    out += sheetPart + u'!';
                out += shiftArea(m.captured(2), atRow, by);
            } else {
                out += m.captured(0);
            }
            last = m.capturedEnd(0);
        }
        out += segment.mid(last);
        if (quote >= n)
            break;
        qsizetype close = quote + 1;
        while (close < n) {
            if (formula[close] == u'"') {
                // A doubled quote inside a literal is an escaped quote, not the end of the
                // literal. An unterminated literal runs to the end, and mid copies the rest.
                if (close + 1 < n && formula[close + 1] == u'"') {
                    close += 2;
                    continue;
                }
                break;
            }
            ++close;
        }
        out += formula.mid(quote, close - quote + 1);
        pos = close + 1;
    }
    return out;
}

QString quotedSheet(const QString& sheet) {
    // Names matching this pattern are written bare. Any other name is quoted, with each apostrophe
    // doubled: "综合1" becomes "'综合1'", and "a'b" becomes "'a''b'".
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*$"));
    if (plain.match(sheet).hasMatch())
        return sheet;
    QString s = sheet;
    return u'\'' + s.replace(u'\'', QStringLiteral("''")) + u'\'';
}

bool parseWholeRow(const QString& text, QString* sheet, int* row) {
    // Accepts an optional leading '=', a sheet that is quoted or holds no quote or '!', and a row
    // range with optional '$' markers.
    static const QRegularExpression whole(
        QStringLiteral("^=?('(?:[^']|'')+'|[^'!]+)!\\$?(\\d+):\\$?(\\d+)$"));
    const QRegularExpressionMatch m = whole.match(text.trimmed());
    // Both rows must be the same: "'综合1'!$12:$12" gives the sheet 综合1 and row 12, while
    // "Sheet1!$12:$14" is rejected.
    if (!m.hasMatch() || m.captured(2) != m.captured(3))
        return false;
    *sheet = unquote(m.captured(1));
    *row = m.captured(2).toInt();
    return true;
}

} // namespace platform::xlsx
