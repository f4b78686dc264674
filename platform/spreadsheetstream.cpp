// A new workbook of one sheet written row by row through a temporary file.
#include "platform/spreadsheetstream.h"

#include "platform/filefailure.h"
#include "platform/spreadsheet.h"
#include "platform/spreadsheetblank.h"
#include "platform/spreadsheetreference.h"
#include "platform/spreadsheetsheet.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryFile>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform {

using namespace platform::xlsx;

namespace {

// The blank package's sheet part supplies all the XML that surrounds the streamed rows.
const QString kSheetPart = QStringLiteral("xl/worksheets/sheet1.xml");
// Buffered row XML goes to the temporary file once it reaches 256 KiB, which bounds memory for
// large sheets.
constexpr qsizetype kFlushAt = 1 << 18;

// What failed with the temporary file, naming the folder the user set for such files.
SpreadsheetError temporaryFailure(const QString& folder, const char* action, int cause) {
    return SpreadsheetError(QStringLiteral("无法在临时文件夹“%1”中%2临时工作簿文件：%3")
                                .arg(QDir::toNativeSeparators(folder), QString::fromUtf8(action),
                                     fileFailureCause(cause)));
}

// The text of an element as pugixml writes it.
void appendEscaped(QByteArray& out, const QByteArray& text) {
    // Quotes are left as they are, since only attribute values need them escaped, and cell texts
    // are element content.
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
}

// One cell as the sheet of Workbook stores it: no style, text inline, numbers shortest.
void appendCell(QByteArray& out, const QByteArray& address, const QVariant& value) {
    // `address` completes the r attribute, and each case closes its quote. A missing or non-finite
    // number gives an empty cell; 1.5 at B3 gives <c r="B3"><v>1.5</v></c>.
    out += "<c r=\"";
    out += address;
    switch (valueKind(value)) {
    case ValueKind::None:
        out += "\"/>";
        return;
    case ValueKind::Number: {
        const double number = value.toDouble();
        if (!std::isfinite(number)) {
            out += "\"/>";
            return;
        }
        out += "\"><v>";
        out += QByteArray::number(number, 'g', QLocale::FloatingPointShortest);
        out += "</v></c>";
        return;
    }
    case ValueKind::Text: {
        const QString safe = xmlSafe(value.toString());
        out += safe == safe.trimmed() ? "\" t=\"inlineStr\"><is><t>"
                                      : "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">";
        appendEscaped(out, safe.toUtf8());
        out += "</t></is></c>";
        return;
    }
    }
}

} // namespace

// pending holds row XML not yet written to `rows`. A NaN width means no width was set. letters
// caches the column letters so that each is computed only once.
struct StreamedWorkbook::Impl {
    Workbook book = Workbook::createEmpty();
    QString folder = temporaryFolder();
    QTemporaryFile rows;
    QByteArray pending;
    int nextRow = 1;
    int top = 0, bottom = 0, right = 0; // the stored cells: rows top..bottom, columns 1..right
    double width = qQNaN();
    std::vector<QByteArray> letters; // of the columns written so far

    void flush() {
        // A short write throws with errno as the cause, and pending is not cleared.
        if (!pending.isEmpty() && rows.write(pending) != pending.size())
            throw temporaryFailure(folder, "写入", errno);
        pending.clear();
    }
};

StreamedWorkbook::StreamedWorkbook() : d(std::make_unique<Impl>()) {
    // Checked first for an exact cause, and the file placed there explicitly: by itself
    // QTemporaryFile falls back to the root folder when the temporary folder does not exist.
    if (int cause = 0; !folderIsWritable(d->folder, cause))
        throw temporaryFailure(d->folder, "建立", cause);
    d->rows.setFileTemplate(QDir(d->folder).filePath(QStringLiteral("sevrinta.XXXXXX")));
    if (!d->rows.open())
        throw temporaryFailure(d->folder, "建立", errno);
}

StreamedWorkbook::~StreamedWorkbook() = default;

void StreamedWorkbook::appendRow(const QVariantList& values) {
    // The limits are checked before nextRow advances, so a rejected row uses no row number. An
    // empty list does use one and leaves that row blank.
    if (d->nextRow > kLastRow)
        throw SpreadsheetError(QStringLiteral("数据超过了工作表的最大行数（%1行）").arg(kLastRow));
    if (values.size() > kLastColumn)
        throw SpreadsheetError(
            QStringLiteral("数据超过了工作表的最大列数（%1列）").arg(kLastColumn));
    const int row = d->nextRow++;
    if (values.isEmpty())
        return;
    const QByteArray number = QByteArray::number(row);
    d->pending += "<row r=\"" + number + "\">";
    while (d->letters.size() < std::size_t(values.size()))
        d->letters.push_back(columnLetters(int(d->letters.size()) + 1).toLatin1());
    for (int column = 0; column < values.size(); ++column)
        appendCell(d->pending, d->letters[std::size_t(column)] + number, values[column]);
    d->pending += "</row>";
    // top is set only by the first row that has cells; bottom and right follow every such row.
    if (!d->top)
        d->top = row;
    d->bottom = row;
    d->right = std::max(d->right, int(values.size()));
    if (d->pending.size() >= kFlushAt)
        d->flush();
}

void StreamedWorkbook::setColumnWidth(double characters) {
    d->width = characters;
}

void StreamedWorkbook::saveAs(const QString& path, const std::function<void()>& working) {
    d->flush();
    // What surrounds the rows, as the sheet of an empty workbook saves it.
    Sheet sheet(blankPackage().part(kSheetPart));
    if (!std::isnan(d->width))
        sheet.setColumnWidth(1, kLastColumn, d->width);
    const QByteArray whole = sheet.xml(sheetDimension(d->top, 1, d->bottom, d->right));
    // The blank sheet's XML is split at its empty sheetData. The head and the tail surround the
    // rows read back from the temporary file, and the total size is known before zipping starts.
    const qsizetype split = whole.indexOf("<sheetData/>");
    const bool empty = d->top == 0;
    const QByteArray head = empty ? whole : whole.left(split) + "<sheetData>";
    const QByteArray tail =
        empty ? QByteArray()
              : "</sheetData>" + whole.mid(split + qsizetype(strlen("<sheetData/>")));
    const qint64 rowBytes = empty ? 0 : d->rows.size();

    if (!d->rows.seek(0))
        throw temporaryFailure(d->folder, "读取", errno);
    qint64 done = 0;
    const qint64 size = head.size() + rowBytes + tail.size();
    // Each call fills the buffer from the head, then the file, then the tail, crossing from one to
    // the next within a single call. With a 1000-byte head and a capacity of 4096, a call copies
    // the head and then reads up to 3096 bytes of rows. The `working` callback runs once per call.
    d->book.saveStreamed(path, size, [&](char* buffer, qint64 capacity) -> qint64 {
        if (working)
            working();
        qint64 given = 0;
        while (given < capacity && done < size) {
            qint64 n = 0;
            if (done < head.size()) {
                n = std::min(capacity - given, head.size() - done);
                memcpy(buffer + given, head.constData() + done, size_t(n));
            } else if (done < head.size() + rowBytes) {
                n = d->rows.read(buffer + given,
                                 std::min(capacity - given, head.size() + rowBytes - done));
                // A read error, or a file that ends before its recorded size, ends the save with
                // -1.
                if (n <= 0)
                    return -1;
            } else {
                const qint64 at = done - head.size() - rowBytes;
                n = std::min(capacity - given, tail.size() - at);
                memcpy(buffer + given, tail.constData() + at, size_t(n));
            }
            given += n;
            done += n;
        }
        return given;
    });
}

} // namespace platform
