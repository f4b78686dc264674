// The spreadsheet layer: report workbooks (.xlsx) filled from templates, in place of driving
// a spreadsheet program.
#include "platform/spreadsheet.h"

#include "platform/spreadsheetblank.h"
#include "platform/spreadsheetpackage.h"
#include "platform/spreadsheetreference.h"
#include "platform/spreadsheetsheet.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <sstream>

namespace platform {

using namespace platform::xlsx;

namespace {

// A missing attribute gives empty text.
QString attr(pugi::xml_node n, const char* name) {
    return QString::fromUtf8(n.attribute(name).value());
}

// A relationship target, resolved against the folder of the part that names it.
QString resolve(const QString& folder, const QString& target) {
    // A target starting with "/" is already relative to the package root; only the slash is
    // dropped.
    if (target.startsWith(u'/'))
        return target.mid(1);
    return QDir::cleanPath(folder.isEmpty() ? target : folder + u'/' + target);
}

// A part at the package root has no folder and gives empty text.
QString folderOf(const QString& part) {
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash);
}

// The relationships part sits in a "_rels" folder beside the part. For example, "xl/workbook.xml"
// gives "xl/_rels/workbook.xml.rels".
QString relsOf(const QString& part) {
    const qsizetype slash = part.lastIndexOf(u'/');
    return folderOf(part) + (slash < 0 ? QString() : QStringLiteral("/")) +
           QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

// Every unreadable part throws a SpreadsheetError that names the part.
void parse(pugi::xml_document& doc, const QByteArray& bytes, const QString& part) {
    if (!doc.load_buffer(bytes.constData(), bytes.size(), kParse))
        throw SpreadsheetError(QStringLiteral("工作簿内容无法读取：%1").arg(part));
}

// Written raw, with no indentation, so no whitespace is added to cell text or shared text.
QByteArray serialise(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return QByteArray::fromStdString(out.str());
}

// A macro here is a workbook-wide defined name that is not a built-in "_xlnm." name and whose text
// is a whole-row reference; `sheet` and `row` receive that row's place.
bool isMacro(pugi::xml_node definedName, QString* sheet, int* row) {
    const QString name = attr(definedName, "name");
    return !definedName.attribute("localSheetId") && !name.startsWith(QStringLiteral("_xlnm.")) &&
           parseWholeRow(QString::fromUtf8(definedName.text().get()), sheet, row);
}

} // namespace

// Workbook state: the package, the parsed workbook part, the sheet list in workbook order, the
// shared strings by index, and the 0-based selected sheet.
struct Workbook::Impl {
    struct Entry {
        QString name;
        QString part;
        std::unique_ptr<Sheet> sheet; // read on first use
    };

    Package package;
    QString workbookPart;
    pugi::xml_document workbook;
    std::vector<Entry> sheets;
    QStringList shared;
    int selected = 0;
    QString fileName;

    void load();
    void dropCalcChain(const QString& relsPart);
    void save(const QString& path, const Package::StreamedPart* streamed);
    Sheet& sheet(int index);
    Sheet& current() { return sheet(selected); }
    pugi::xml_node root() const { return workbook.child("workbook"); }
};

// The path is package relationships, then the workbook part, then the workbook's own relationships
// (shared strings and sheet targets), then the sheet list. Each step throws when its part is
// missing or unreadable.
void Workbook::Impl::load() {
    pugi::xml_document rels;
    parse(rels, package.part(QStringLiteral("_rels/.rels")), QStringLiteral("_rels/.rels"));
    // When several relationships are of the officeDocument type, the last one wins.
    for (pugi::xml_node r : rels.child("Relationships").children("Relationship"))
        if (attr(r, "Type").endsWith(QStringLiteral("/officeDocument")))
            workbookPart = resolve(QString(), attr(r, "Target"));
    if (workbookPart.isEmpty() || !package.contains(workbookPart))
        throw SpreadsheetError(QStringLiteral("文件不是Excel工作簿"));
    parse(workbook, package.part(workbookPart), workbookPart);

    const QString relsPart = relsOf(workbookPart);
    pugi::xml_document bookRels;
    parse(bookRels, package.part(relsPart), relsPart);
    QHash<QString, QString> targets;
    for (pugi::xml_node r : bookRels.child("Relationships").children("Relationship")) {
        const QString target = resolve(folderOf(workbookPart), attr(r, "Target"));
        targets.insert(attr(r, "Id"), target);
        if (attr(r, "Type").endsWith(QStringLiteral("/sharedStrings"))) {
            pugi::xml_document sst;
            parse(sst, package.part(target), target);
            for (pugi::xml_node si : sst.child("sst").children("si")) {
                // Rich text is read as its plain "t" text followed by the text of each run in
                // order.
                QString s = QString::fromUtf8(si.child("t").text().get());
                for (pugi::xml_node run : si.children("r"))
                    s += QString::fromUtf8(run.child("t").text().get());
                shared << s;
            }
        }
    }
    for (pugi::xml_node s : root().child("sheets").children("sheet")) {
        QString id;
        // The sheet's relationship id is taken from any attribute whose name ends in ":id",
        // whatever its namespace prefix.
        for (pugi::xml_attribute a : s.attributes())
            if (std::string_view(a.name()).ends_with(":id"))
                id = QString::fromUtf8(a.value());
        // An unknown id gives an empty part name; sheet() then throws when that sheet is first
        // used.
        sheets.push_back({attr(s, "name"), targets.value(id), nullptr});
    }
    if (sheets.empty())
        throw SpreadsheetError(QStringLiteral("工作簿中没有工作表"));
    dropCalcChain(relsPart);
    // Formulas are worked out afresh when the file is opened: rows may have moved.
    pugi::xml_node calc = root().child("calcPr");
    // A new calcPr is placed after definedNames, or after sheets when there are none, to keep the
    // element order the workbook schema expects.
    if (!calc)
        calc = root().insert_child_after("calcPr", root().child("definedNames")
                                                       ? root().child("definedNames")
                                                       : root().child("sheets"));
    if (!calc.attribute("fullCalcOnLoad"))
        calc.append_attribute("fullCalcOnLoad");
    // The value is set even when the attribute was already there, so a template holding "0" is
    // still recalculated.
    calc.attribute("fullCalcOnLoad") = "1";
    const int active =
        root().child("bookViews").child("workbookView").attribute("activeTab").as_int();
    // The selection starts at the workbook's active tab, clamped to the sheet list. For example,
    // activeTab 5 in a three-sheet book selects index 2, and a missing attribute selects 0.
    selected = std::clamp(active, 0, int(sheets.size()) - 1);
}

// The calculation chain lists formula cells by address; after rows move it would be wrong,
// and the spreadsheet program rebuilds it when it is missing.
void Workbook::Impl::dropCalcChain(const QString& relsPart) {
    pugi::xml_document bookRels;
    parse(bookRels, package.part(relsPart), relsPart);
    for (pugi::xml_node r : bookRels.child("Relationships").children("Relationship")) {
        if (!attr(r, "Type").endsWith(QStringLiteral("/calcChain")))
            continue;
        const QString target = resolve(folderOf(workbookPart), attr(r, "Target"));
        package.removePart(target);
        // The relationship, the chain part and its content-type override are all removed, so the
        // package never names a part it lacks. Only the first calcChain relationship is handled.
        bookRels.child("Relationships").remove_child(r);
        package.setPart(relsPart, serialise(bookRels));
        pugi::xml_document types;
        parse(types, package.part(QStringLiteral("[Content_Types].xml")),
              QStringLiteral("[Content_Types].xml"));
        for (pugi::xml_node o : types.child("Types").children("Override"))
            if (attr(o, "PartName") == u'/' + target) {
                types.child("Types").remove_child(o);
                break;
            }
        package.setPart(QStringLiteral("[Content_Types].xml"), serialise(types));
        return;
    }
}

Sheet& Workbook::Impl::sheet(int index) {
    Entry& e = sheets[index];
    if (!e.sheet) {
        if (!package.contains(e.part))
            throw SpreadsheetError(QStringLiteral("工作表“%1”无法读取").arg(e.name));
        // A sheet's XML is parsed only on first use and kept, so later edits build up on the same
        // Sheet.
        e.sheet = std::make_unique<Sheet>(package.part(e.part));
    }
    return *e.sheet;
}

Workbook::Workbook(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
Workbook::Workbook(Workbook&&) noexcept = default;
Workbook& Workbook::operator=(Workbook&&) noexcept = default;
Workbook::~Workbook() = default;

Workbook Workbook::openTemplate(const QString& path) {
    if (!QFileInfo(path).isFile())
        throw SpreadsheetError(QStringLiteral("找不到模板文件：%1").arg(path));
    auto impl = std::make_unique<Impl>();
    impl->package = Package::read(path);
    impl->load();
    return Workbook(std::move(impl));
}

Workbook Workbook::createEmpty() {
    auto impl = std::make_unique<Impl>();
    impl->package = blankPackage();
    impl->load();
    return Workbook(std::move(impl));
}

QStringList Workbook::sheetNames() const {
    QStringList names;
    for (const auto& e : d->sheets)
        names << e.name;
    return names;
}

// Sheet names match exactly, including letter case.
void Workbook::selectSheet(const QString& name) {
    for (int i = 0; i < int(d->sheets.size()); ++i)
        if (d->sheets[i].name == name) {
            d->selected = i;
            return;
        }
    throw SpreadsheetError(QStringLiteral("工作簿中没有工作表“%1”").arg(name));
}

// Positions count from 1, as in the spreadsheet program; index = position - 1.
void Workbook::selectSheet(int position) {
    if (position < 1 || position > int(d->sheets.size()))
        throw SpreadsheetError(QStringLiteral("工作簿中没有第%1个工作表").arg(position));
    d->selected = position - 1;
}

QString Workbook::selectedSheet() const {
    return d->sheets[d->selected].name;
}

// columnNumber gives 0 for text that is no column, which is turned into an error here.
static int checkedColumn(const QString& letters) {
    const int column = columnNumber(letters.trimmed());
    if (column == 0)
        throw SpreadsheetError(QStringLiteral("无效的列：%1").arg(letters));
    return column;
}

void Workbook::setCell(int row, const QString& column, const QVariant& value) {
    setCell(row, checkedColumn(column), value);
}

void Workbook::setCell(int row, int column, const QVariant& value) {
    if (row < 1 || row > kLastRow || column < 1 || column > kLastColumn)
        throw SpreadsheetError(QStringLiteral("无效的单元格：第%1行第%2列").arg(row).arg(column));
    Sheet& s = d->current();
    switch (valueKind(value)) {
    case ValueKind::None:
        // NaN stands for "no number", so the cell keeps its style and loses its value.
        s.setNumber(row, column, qQNaN()); // no number: the cell keeps only its style
        break;
    case ValueKind::Number:
        s.setNumber(row, column, value.toDouble());
        break;
    case ValueKind::Text:
        s.setText(row, column, value.toString());
    }
}

QVariant Workbook::cell(int row, const QString& column) const {
    return cell(row, checkedColumn(column));
}

QVariant Workbook::cell(int row, int column) const {
    const StoredCell c = d->current().cell(row, column);
    // A cell that is absent, or empty without a text type, reads as an invalid QVariant; an empty
    // inline or formula string still reads as empty text.
    if (!c.exists || (c.value.isEmpty() && c.type != u"inlineStr" && c.type != u"str"))
        return {};
    if (c.type == u"s")
        return d->shared.value(c.value.toInt());
    if (c.type == u"inlineStr" || c.type == u"str" || c.type == u"e")
        return c.value;
    if (c.type == u"b")
        return c.value == u"1";
    // Any other type, including a cell with no type, reads as a number.
    return c.value.toDouble();
}

QString Workbook::cellFormula(int row, int column) const {
    return d->current().cell(row, column).formula;
}

int Workbook::cellStyle(int row, int column) const {
    return d->current().cell(row, column).style;
}

// Sets the width of every column, from 1 to kLastColumn.
void Workbook::setColumnWidth(double characters) {
    d->current().setColumnWidth(1, kLastColumn, characters);
}

void Workbook::setColumnWidth(int firstColumn, int lastColumn, double characters) {
    d->current().setColumnWidth(firstColumn, lastColumn, characters);
}

double Workbook::columnWidth(int column) const {
    return d->current().columnWidth(column);
}

QStringList Workbook::macroNames() const {
    QStringList names;
    QString sheet;
    int row = 0;
    for (pugi::xml_node n : d->root().child("definedNames").children("definedName"))
        if (isMacro(n, &sheet, &row))
            names << attr(n, "name");
    return names;
}

// Inserts `times` rows at the row the named macro points to. The other sheets and the defined
// names are then shifted to follow, so references below the insertion point still hit the same
// cells.
void Workbook::runMacro(const QString& name, int times) {
    QString sheetName;
    int row = 0;
    bool found = false;
    for (pugi::xml_node n : d->root().child("definedNames").children("definedName"))
        if (attr(n, "name").compare(name, Qt::CaseInsensitive) == 0 &&
            isMacro(n, &sheetName, &row)) {
            found = true;
            break;
        }
    if (!found)
        throw SpreadsheetError(QStringLiteral("工作簿中没有宏“%1”").arg(name));
    const int index = sheetNames().indexOf(sheetName);
    if (index < 0)
        throw SpreadsheetError(QStringLiteral("宏“%1”所指的工作表“%2”不存在").arg(name, sheetName));

    // The name and sheet are checked before this point, so a count of zero or less still reports a
    // bad macro.
    if (times <= 0)
        return;
    d->sheet(index).insertRows(row, times, sheetName);
    // Each other sheet is parsed, if it was not yet, so that its references to the changed sheet
    // move along with the rows.
    for (int i = 0; i < int(d->sheets.size()); ++i)
        if (i != index)
            d->sheet(i).followInsertion(sheetName, row, times);
    // Print areas, print titles and other names follow their rows; macros keep theirs.
    QString ignoredSheet;
    int ignoredRow = 0;
    for (pugi::xml_node n : d->root().child("definedNames").children("definedName")) {
        if (isMacro(n, &ignoredSheet, &ignoredRow))
            continue;
        // A name local to the changed sheet is shifted as that sheet's own; for example, a print
        // area given without a sheet prefix.
        const bool own =
            n.attribute("localSheetId") && n.attribute("localSheetId").as_int() == index;
        const QString text = QString::fromUtf8(n.text().get());
        n.text().set(shiftFormula(text, sheetName, own, row, times).toUtf8().constData());
    }
}

QStringList Workbook::mergedRanges() const {
    return d->current().mergedRanges();
}

QString Workbook::dimension() const {
    Sheet& s = d->current();
    // Serialising the sheet recomputes its dimension as a side effect, so this must come before
    // reading it.
    s.xml(); // brings the dimension up to date
    return s.dimension();
}

QString Workbook::definedName(const QString& name, bool ofSelectedSheet) const {
    for (pugi::xml_node n : d->root().child("definedNames").children("definedName")) {
        if (attr(n, "name").compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const pugi::xml_attribute local = n.attribute("localSheetId");
        // With ofSelectedSheet, only names local to the selected sheet match; without it, only
        // workbook-wide names match.
        if (ofSelectedSheet ? (local && local.as_int() == d->selected) : !local)
            return QString::fromUtf8(n.text().get());
    }
    return {};
}

void Workbook::saveAs(const QString& path) {
    d->save(path, nullptr);
}

void Workbook::saveStreamed(const QString& path, qint64 size,
                            const std::function<qint64(char*, qint64)>& read) {
    // The selected sheet's part name, its size and the read function go to Package::write
    // together.
    const Package::StreamedPart part{d->sheets[d->selected].part, size, read};
    d->save(path, &part);
}

void Workbook::Impl::save(const QString& path, const Package::StreamedPart* streamed) {
    // Only sheets that were read are serialised again; the others stay in the package untouched.
    for (auto& e : sheets)
        if (e.sheet)
            package.setPart(e.part, e.sheet->xml());
    package.setPart(workbookPart, serialise(workbook));
    package.write(path, streamed);
    // The name is recorded only after write returns, so a save that throws leaves the earlier
    // name.
    fileName = path;
}

QString Workbook::fileName() const {
    return d->fileName;
}

void Workbook::activateSheet() {
    pugi::xml_node views = d->root().child("bookViews");
    if (!views)
        views = d->root().insert_child_before("bookViews", d->root().child("sheets"));
    pugi::xml_node view = views.child("workbookView");
    if (!view)
        view = views.append_child("workbookView");
    // firstSheet is dropped together with setting activeTab, so the view's first shown tab no
    // longer comes from the template.
    view.remove_attribute("firstSheet");
    if (!view.attribute("activeTab"))
        view.append_attribute("activeTab");
    view.attribute("activeTab") = d->selected;
    // Every sheet is parsed so that exactly one sheet, the selected one, is marked as the selected
    // tab.
    for (int i = 0; i < int(d->sheets.size()); ++i)
        d->sheet(i).setTabSelected(i == d->selected);
}

QString Workbook::activeSheet() const {
    const int active =
        d->root().child("bookViews").child("workbookView").attribute("activeTab").as_int();
    // The same clamp as in load, so an out-of-range activeTab still names an existing sheet.
    return d->sheets[std::clamp(active, 0, int(d->sheets.size()) - 1)].name;
}

} // namespace platform
