// The survey entry window: layout, key protocol, save, delete and the row click. A failed
// change leaves the table and the grid as they were and keeps the typed values.
#include "reports/windows/tfrmluru.h"

#include "observation/windows/eventhook.h"
#include "platform/clock.h"
#include "platform/numericfields.h"
#include "platform/prompt.h"
#include "platform/windows/enterkey.h"
#include "platform/windows/screenadaptation.h"
#include "platform/windows/typedcombobox.h"
#include "reports/surveystore.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableWidget>
#include <QVBoxLayout>

// The one open entry window; the destructor clears it only while it still points at that window,
// so destroying an older window cannot clear a newer one.
TFrmLuru* FrmLuru = nullptr;

using observation::keyChain;
using reports::SurveyField;
using F = reports::SurveyField;

namespace {

// One title per grid column, in SurveyField order, so a column index is also a field index.
const char* const kGridTitles[reports::kSurveyFieldCount] = {
    "年份",       "填报单位",   "机构代码", "连续沿海",     "连续内河",   "四级以上",
    "间隙沿海",   "间隙内河",   "四级以上", "观测人工作量", "观测设备数", "年经费",
    "单位负责人", "统计负责人", "填表人",   "联系电话"};

// The label of each field; the code field's label depends on the Tag and is set on showing.
const char* const kFieldLabels[reports::kSurveyFieldCount] = {"年    份：",
                                                              "填报单位：",
                                                              "行政区划代码：",
                                                              "连续式观测断面沿海个数：",
                                                              "连续式观测断面内河个数：",
                                                              "其中：四级以上：",
                                                              "间隙式观测断面沿海个数：",
                                                              "间隙式观测断面内河个数：",
                                                              "其中：四级以上：",
                                                              "观测人员工作量（人天）：",
                                                              "观测记录设备数量（台/套）：",
                                                              "年经费投入金额（万元）：",
                                                              "单位负责人：",
                                                              "统计负责人：",
                                                              "填 表 人：",
                                                              "联系电话："};

} // namespace

// The widgets must exist before connectFields wires them; the database is opened and the kind is
// read only on the first show, in FormShow.
TFrmLuru::TFrmLuru(const QString& dataPath, QWidget* parent)
    : QDialog(parent), m_dataPath(dataPath) {
    FrmLuru = this;
    setObjectName(QStringLiteral("FrmLuru"));
    setModal(true);
    createFields();
    connectFields();
    platform::adaptToScreen(this, true);
    platform::enterPressesFocusedButton(this);
    // Always shown maximised, on the design screen too.
    setWindowState(windowState() | Qt::WindowMaximized);
}

TFrmLuru::~TFrmLuru() {
    if (FrmLuru == this)
        FrmLuru = nullptr;
}

void TFrmLuru::createFields() {
    // A read-only grid with one column per field and whole-row single selection; the row height is
    // the font height plus 6 pixels.
    dbgjtzhtj = new QTableWidget(0, reports::kSurveyFieldCount, this);
    dbgjtzhtj->setObjectName(QStringLiteral("dbgjtzhtj"));
    dbgjtzhtj->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgjtzhtj->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgjtzhtj->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgjtzhtj->verticalHeader()->setDefaultSectionSize(dbgjtzhtj->fontMetrics().height() + 6);
    QStringList titles;
    for (const char* t : kGridTitles)
        titles << QString::fromUtf8(t);
    dbgjtzhtj->setHorizontalHeaderLabels(titles);

    // The year is an editable combo box of at most 4 characters with 2005 to 2016 as choices;
    // FormShow sets its text to the current year.
    edtnf = new QComboBox(this);
    platform::makeTypedComboBox(edtnf);
    edtnf->lineEdit()->setMaxLength(4);
    for (int year = 2005; year <= 2016; ++year)
        edtnf->addItem(QString::number(year));
    // m_fields is indexed by SurveyField: slot 0 is the year combo box and slots 1 to 15 are line
    // edits, so `edits` is read one place behind the field index.
    m_fields[0] = edtnf;
    QLineEdit** edits[] = {&edttbdw,    &edtjgdm,  &edtlxsyh,     &edtlxsnh,  &edtlxsnhsjys,
                           &edtjxsyh,   &edtjxsnh, &edtjxsnhsjys, &edtgcrysl, &edtgcjlsbsl,
                           &edtnjftrje, &edtdwfzr, &edttjfzr,     &edttbr,    &edtlxdh};
    for (int i = 1; i < reports::kSurveyFieldCount; ++i) {
        *edits[i - 1] = new QLineEdit(this);
        m_fields[i] = *edits[i - 1];
    }
    // Each field is named "edt" plus its column, such as edtnf or edtlxdh.
    for (int i = 0; i < reports::kSurveyFieldCount; ++i)
        m_fields[i]->setObjectName(QStringLiteral("edt") + reports::columnOf(SurveyField(i)));

    // Three fields a line, each after its label, in the Enter order.
    auto* fields = new QGridLayout;
    // Field i goes to layout row i / 3, with its label in column (i % 3) * 2 and the field right
    // after it. Example: i = 4 (lxsnh) gives row 1, label column 2, field column 3; only the field
    // columns 1, 3 and 5 stretch.
    for (int i = 0; i < reports::kSurveyFieldCount; ++i) {
        auto* label = new QLabel(QString::fromUtf8(kFieldLabels[i]), this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setBuddy(m_fields[i]);
        // The code field's label is kept so FormShow can retitle it for the kind.
        if (SurveyField(i) == F::jgdm) {
            lbjgdm = label;
            lbjgdm->setObjectName(QStringLiteral("lbjgdm"));
        }
        fields->addWidget(label, i / 3, (i % 3) * 2);
        fields->addWidget(m_fields[i], i / 3, (i % 3) * 2 + 1);
    }
    for (int c : {1, 3, 5})
        fields->setColumnStretch(c, 1);

    bbtnSave = new QPushButton(QStringLiteral("保存"), this);
    bbtnSave->setObjectName(QStringLiteral("bbtnSave"));
    bbtnDelete = new QPushButton(QStringLiteral("删除"), this);
    bbtnDelete->setObjectName(QStringLiteral("bbtnDelete"));
    bbtnclose = new QPushButton(QStringLiteral("关闭"), this);
    bbtnclose->setObjectName(QStringLiteral("bbtnclose"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbtnSave);
    buttons->addWidget(bbtnDelete);
    buttons->addWidget(bbtnclose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dbgjtzhtj, 1);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    // The tab order follows the fields in Enter order, then 保存, 删除, 关闭 and the grid.
    for (int i = 0; i + 1 < reports::kSurveyFieldCount; ++i)
        setTabOrder(m_fields[i], m_fields[i + 1]);
    setTabOrder(m_fields.back(), bbtnSave);
    setTabOrder(bbtnSave, bbtnDelete);
    setTabOrder(bbtnDelete, bbtnclose);
    setTabOrder(bbtnclose, dbgjtzhtj);
}

// Each field is chained so Enter moves on to the next field, with the last one moving to 保存. The
// key filter depends on the field: digits for the year and for every count except the funds,
// decimal keys for the funds, telephone keys for the telephone, and an empty filter for the other
// texts.
void TFrmLuru::connectFields() {
    for (int i = 0; i < reports::kSurveyFieldCount; ++i) {
        const auto f = SurveyField(i);
        QWidget* next = i + 1 < reports::kSurveyFieldCount ? m_fields[i + 1] : bbtnSave;
        std::function<bool(QChar)> accept;
        if (f == F::nf || (reports::isCount(f) && f != F::njftrje))
            accept = platform::isDigitKey;
        else if (f == F::njftrje)
            accept = platform::isDecimalKey;
        else if (f == F::lxdh)
            accept = platform::isTelephoneKey;
        keyChain(
            m_fields[i], [next] { return next; }, accept);
    }
    connect(dbgjtzhtj, &QTableWidget::cellClicked, this, [this] { dbgjtzhtjCellClick(); });
    // A grid without rows has no cell to click; a click on it still empties the fields.
    observation::onEvents(dbgjtzhtj->viewport(), [this](QEvent* e) {
        // With no rows, currentRow() is -1, so dbgjtzhtjCellClick empties every field; returning
        // false lets the click go on to the grid.
        if (e->type() == QEvent::MouseButtonRelease && dbgjtzhtj->rowCount() == 0)
            dbgjtzhtjCellClick();
        return false;
    });
    // Enter in the grid shows its row; it must not reach the dialog's default button (保存).
    observation::onEvents(dbgjtzhtj, [this](QEvent* e) {
        if (e->type() != QEvent::KeyPress ||
            observation::keyKind(static_cast<QKeyEvent*>(e)) != observation::KeyKind::Enter)
            return false;
        // Returning true consumes the Enter key, so the dialog does not act on it.
        dbgjtzhtjCellClick();
        return true;
    });
    // Moving through the grid with the keys shows the rows as clicking does; a reload, which
    // puts the current row back on the first, leaves the fields alone.
    connect(dbgjtzhtj, &QTableWidget::currentCellChanged, this, [this] {
        // m_loading is true only while loadGrid rebuilds the grid; the focus test skips
        // current-cell changes not made from the grid itself.
        if (!m_loading && dbgjtzhtj->hasFocus())
            dbgjtzhtjCellClick();
    });
    connect(bbtnSave, &QPushButton::clicked, this, &TFrmLuru::bbtnSaveClick);
    connect(bbtnDelete, &QPushButton::clicked, this, &TFrmLuru::bbtnDeleteClick);
    connect(bbtnclose, &QPushButton::clicked, this, &QDialog::close);
}

void TFrmLuru::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // FormShow also checks the flag, so the setup runs only on the first show.
    if (!m_formShown)
        FormShow();
}

reports::SurveyKind TFrmLuru::kind() const {
    // Only Tag 2 is maritime; any other Tag value is treated as local.
    return Tag == 2 ? reports::SurveyKind::Maritime : reports::SurveyKind::Local;
}

QString TFrmLuru::fieldText(SurveyField f) const {
    // The year is the combo box's edit text, which need not be one of its items; every other field
    // was created as a QLineEdit.
    if (f == F::nf)
        return edtnf->currentText();
    return static_cast<QLineEdit*>(field(f))->text();
}

void TFrmLuru::setFieldText(SurveyField f, const QString& text) {
    if (f == F::nf)
        edtnf->setEditText(text);
    else
        static_cast<QLineEdit*>(field(f))->setText(text);
}

// The data path is joined to "zhtj.mdb" directly, so it must already end with a separator.
void TFrmLuru::FormShow() {
    if (m_formShown)
        return;
    m_formShown = true;
    ADOConnZHTJ.pointAt(m_dataPath + QStringLiteral("zhtj.mdb"));
    edtnf->setEditText(QString::number(platform::now().date().year()));
    const bool maritime = kind() == reports::SurveyKind::Maritime;
    setWindowTitle(maritime ? QStringLiteral("部海事管理部门水上交通情况")
                            : QStringLiteral("地方管理部门水上交通情况"));
    lbjgdm->setText(maritime ? QStringLiteral("机构代码（８位）：")
                             : QStringLiteral("行政区划代码："));
    loadGrid();
    edtnf->setFocus(Qt::OtherFocusReason);
}

// On a read failure the grid and m_rows keep their old contents. Otherwise m_rows mirrors the grid
// row by row, and the delete and row-click handlers read from it.
void TFrmLuru::loadGrid() {
    QList<reports::SurveyRow> rows;
    try {
        rows = reports::readSurveyRows(ADOConnZHTJ, kind());
    } catch (const platform::DbError& e) {
        platform::reportFailure(QStringLiteral("综合统计数据读取失败"), e.text());
        return;
    }
    // The flag stays set until the function returns, so neither the new row count nor
    // setCurrentCell overwrites the fields.
    const QScopedValueRollback loading(m_loading, true);
    m_rows = rows;
    dbgjtzhtj->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r)
        for (int c = 0; c < reports::kSurveyFieldCount; ++c)
            dbgjtzhtj->setItem(r, c, new QTableWidgetItem(m_rows[r].text(SurveyField(c))));
    dbgjtzhtj->resizeColumnsToContents();
    if (!m_rows.isEmpty())
        dbgjtzhtj->setCurrentCell(0, 0);
}

void TFrmLuru::bbtnSaveClick() {
    reports::SurveyForm form;
    for (int i = 0; i < reports::kSurveyFieldCount; ++i)
        form.texts[i] = fieldText(SurveyField(i));
    // A refusal shows its message and moves the focus to the refused field; nothing is written,
    // and the typed values stay.
    if (const auto refusal = reports::checkSurveyForm(form, kind())) {
        platform::prompt().information(refusal->message);
        field(refusal->field)->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
        // The stored row is built from the same form that passed the check, with its kind taken
        // from the window.
        reports::saveSurveyRow(ADOConnZHTJ, reports::surveyRowOf(form, kind()));
    } catch (const platform::DbError& e) {
        platform::prompt().error(QStringLiteral("数据保存失败，本条数据没有保存。\n") + e.text());
        return;
    }
    // A successful save only reloads the grid; the fields keep the typed values because loadGrid
    // runs with m_loading set.
    loadGrid();
}

void TFrmLuru::bbtnDeleteClick() {
    if (m_rows.isEmpty())
        return;
    // With no current row, the first row is used.
    const int current = std::max(0, dbgjtzhtj->currentRow());
    const reports::SurveyRow row = m_rows[current];
    const QString nf = row.text(F::nf);
    if (!platform::prompt().question(QStringLiteral("您确定要删除您填写的") + nf +
                                         QStringLiteral("年的数据吗？"),
                                     platform::PromptIcon::Information))
        return;
    try {
        // The row to delete is identified by the stored year and unit of the grid row, not by the
        // typed fields.
        reports::deleteSurveyRow(ADOConnZHTJ, nf, row.text(F::tbdw));
    } catch (const platform::DbError& e) {
        platform::reportFailure(QStringLiteral("数据删除失败"), e.text());
        return;
    }
    loadGrid();
    // After the reload the fields show the new first row, or are emptied when no row is left.
    dbgjtzhtjCellClick();
}

void TFrmLuru::dbgjtzhtjCellClick() {
    const int current = dbgjtzhtj->currentRow();
    // A current row of -1, or one beyond m_rows, empties all the fields.
    const bool any = current >= 0 && current < m_rows.size();
    for (int i = 0; i < reports::kSurveyFieldCount; ++i)
        setFieldText(SurveyField(i), any ? m_rows[current].text(SurveyField(i)) : QString());
}
