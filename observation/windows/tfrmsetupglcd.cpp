/*
 * Builds the length-class editor from a toolbar, a read-only grid over a three-column model, and
 * two edits for the range text and the factor. On the first showing, FormShow sets the caption for
 * Tag and loads that set. Each add, change or delete writes to the database over FrmMain->ADOConn
 * at once, then reloads the whole grid with the touched class made current. m_classes mirrors the
 * grid row for row, so a grid row is also an index into m_classes. A failed write is reported and
 * leaves the grid as it was; a failed read empties it.
 */
#include "observation/windows/tfrmsetupglcd.h"

#include "observation/windows/tfrmdata_grids.h"
#include "observation/windows/tfrmmain.h"
#include "observation/windows/tfrmmain_images.h"
#include "platform/prompt.h"
#include "platform/windows/enterkey.h"
#include "platform/windows/screenadaptation.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kDesignWidth = 420;
constexpr int kDesignHeight = 360;

// Writes the factor with the C locale's decimal point and the fewest digits that read back to the
// same double, so 1.5 shows as "1.5" and 2.0 as "2", whatever the user's locale.
QString factorText(double factor) {
    return QLocale::c().toString(factor, 'g', QLocale::FloatingPointShortest);
}

// Each button takes its icon from the main window's image list at the given index and shows its
// caption under the icon.
QToolButton* toolButton(QToolBar* bar, const char* name, const QString& caption, int image) {
    auto* button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setIcon(observation::mainWindowImage(image));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->addWidget(button);
    return button;
}

void showDbError(const QString& what, const platform::DbError& e) {
    platform::reportFailure(what, e.text());
}

} // namespace

TFrmSetupGLCD::TFrmSetupGLCD(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmSetupGLCD"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    // The toolbar order is add, modify, delete, close.
    tbtnAdd = toolButton(bar, "tbtnAdd", QStringLiteral("新增保存"), 0);
    tbtnModify = toolButton(bar, "tbtnModify", QStringLiteral("修改保存"), 1);
    tbtnDelete = toolButton(bar, "tbtnDelete", QStringLiteral("删除"), 2);
    tbtnClose = toolButton(bar, "tbtnClose", QStringLiteral("关闭"), 7);
    layout->addWidget(bar);

    // Three columns: the class code, the range text and the factor, in that order.
    m_model = new QStandardItemModel(0, 3, this);
    m_model->setHorizontalHeaderLabels(
        {QStringLiteral("序号代码"), QStringLiteral("长度范围"), QStringLiteral("标准船舶系数")});
    dbgtc_glcbcd = readOnlyGrid(this, QStringLiteral("dbgtc_glcbcd"), m_model);
    dbgtc_glcbcd->horizontalHeader()->setStretchLastSection(true);
    // Tab leaves the grid (it chooses whole rows) for the edits and the buttons.
    dbgtc_glcbcd->setTabKeyNavigation(false);
    layout->addWidget(dbgtc_glcbcd, 1);

    auto* fields = new QFormLayout;
    edtcdfw = new QLineEdit(this);
    edtcdfw->setObjectName(QStringLiteral("edtcdfw"));
    edtcdstd = new QLineEdit(this);
    edtcdstd->setObjectName(QStringLiteral("edtcdstd"));
    fields->addRow(QStringLiteral("长度范围："), edtcdfw);
    fields->addRow(QStringLiteral("标准船舶系数："), edtcdstd);
    layout->addLayout(fields);

    connect(dbgtc_glcbcd, &QTableView::clicked, this,
            [this](const QModelIndex& index) { dbgtc_glcbcdCellClick(index.row()); });
    // Tag is read when the button is clicked, not when it is connected, so the Tag the opener sets
    // after construction is the one used.
    connect(tbtnAdd, &QToolButton::clicked, this, [this] { AddSave(Tag); });
    connect(tbtnModify, &QToolButton::clicked, this, [this] { ModifySave(Tag); });
    connect(tbtnDelete, &QToolButton::clicked, this, [this] { DeleteData(Tag); });
    // Closing stores nothing, because every change has already been written.
    connect(tbtnClose, &QToolButton::clicked, this, &TFrmSetupGLCD::reject);

    resize(kDesignWidth, kDesignHeight);
    platform::adaptToScreen(this, false);
    platform::enterPressesFocusedButton(this);
    // Opened on the grid, not on the first tool button: an Enter typed on after the picker's
    // must not add a class.
    dbgtc_glcbcd->setFocus();
}

// FormShow runs only on the first showing, so hiding and showing the window again does not reload
// it or move the current row.
void TFrmSetupGLCD::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_shown)
        FormShow();
}

void TFrmSetupGLCD::FormShow() {
    // The window is marked as shown before the caption check, so an unknown Tag leaves it empty
    // and without a caption for good.
    m_shown = true;
    const QString caption = observation::lengthClassCaption(Tag);
    if (caption.isEmpty())
        return;
    setWindowTitle(caption);
    OpenTable(Tag);
}

void TFrmSetupGLCD::OpenTable(int set) {
    reload(set, -1);
}

// Rebuilds the model from a fresh read. The first row is current by default; if code 7 sits at
// index 2, row 2 becomes current instead. A code that matches no class leaves the first row
// current.
void TFrmSetupGLCD::reload(int set, int code) {
    try {
        m_classes = observation::lengthClasses(FrmMain->ADOConn, set);
    } catch (const platform::DbError& e) {
        m_classes.clear();
        showDbError(QStringLiteral("读取船舶长度设置失败"), e);
    }
    // All old rows go before the refill, so grid row i always shows m_classes[i].
    m_model->removeRows(0, m_model->rowCount());
    int current = m_classes.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_classes.size(); ++i) {
        const observation::LengthClassRow& c = m_classes[i];
        m_model->appendRow({new QStandardItem(QString::number(c.cddm)), new QStandardItem(c.cdfw),
                            new QStandardItem(factorText(c.cdstd))});
        if (c.cddm == code)
            current = i;
    }
    // An empty set has no row to select or scroll to.
    if (current < 0)
        return;
    dbgtc_glcbcd->selectRow(current);
    // The grid lays out its new rows later; scrolled before that, a row at the end stays half
    // hidden behind the edge.
    dbgtc_glcbcd->doItemsLayout();
    dbgtc_glcbcd->scrollTo(m_model->index(current, 0));
}

int TFrmSetupGLCD::currentRow() const {
    if (m_classes.isEmpty())
        return -1;
    const QModelIndex current = dbgtc_glcbcd->currentIndex();
    return current.isValid() ? current.row() : 0;
}

// The row comes from a grid index; rows outside m_classes are ignored.
void TFrmSetupGLCD::dbgtc_glcbcdCellClick(int row) {
    if (row < 0 || row >= m_classes.size())
        return;
    dbgtc_glcbcd->selectRow(row);
    edtcdfw->setText(m_classes[row].cdfw);
    edtcdstd->setText(factorText(m_classes[row].cdstd));
}

int TFrmSetupGLCD::Getcddm(int set) {
    return observation::nextLengthCode(FrmMain->ADOConn, set);
}

// The range text is checked first, against the stored classes of the set. ownCode lets a class
// keep its own range without clashing with itself. The factor is checked only when the range
// passes. Only the first refusal is shown, and focus moves to the edit it concerns. A failed read
// counts as a refusal.
bool TFrmSetupGLCD::inputAccepted(int set, int ownCode) {
    QString refusal;
    try {
        refusal = observation::rangeTextRefusal(FrmMain->ADOConn, set, edtcdfw->text(), ownCode);
    } catch (const platform::DbError& e) {
        showDbError(QStringLiteral("读取船舶长度设置失败"), e);
        return false;
    }
    QLineEdit* field = edtcdfw;
    if (refusal.isEmpty()) {
        refusal = observation::lengthClassRefusal(edtcdstd->text());
        field = edtcdstd;
    }
    if (refusal.isEmpty())
        return true;
    platform::prompt().information(refusal);
    field->setFocus();
    return false;
}

// The code that addLengthClass returns is passed to reload, so the new class becomes current and
// is scrolled into view.
void TFrmSetupGLCD::AddSave(int set) {
    if (!inputAccepted(set, -1))
        return;
    int code = -1;
    try {
        code =
            observation::addLengthClass(FrmMain->ADOConn, set, edtcdfw->text(), edtcdstd->text());
    } catch (const platform::DbError& e) {
        showDbError(QStringLiteral("新增船舶长度失败"), e);
        return;
    }
    reload(set, code);
}

// With no row clicked, currentRow gives 0, so the first class is changed. The code is taken before
// the write because reload replaces m_classes.
void TFrmSetupGLCD::ModifySave(int set) {
    const int row = currentRow();
    if (row < 0 || !inputAccepted(set, m_classes[row].cddm))
        return;
    const int code = m_classes[row].cddm;
    try {
        observation::modifyLengthClass(FrmMain->ADOConn, set, code, edtcdfw->text(),
                                       edtcdstd->text());
    } catch (const platform::DbError& e) {
        showDbError(QStringLiteral("修改船舶长度失败"), e);
        return;
    }
    reload(set, code);
}

// Asks first; a No changes nothing. After the delete, the first class becomes current.
void TFrmSetupGLCD::DeleteData(int set) {
    const int row = currentRow();
    if (row < 0 || !platform::prompt().question(observation::kDeleteLengthClassQuestion,
                                                platform::PromptIcon::Question))
        return;
    try {
        observation::deleteLengthClass(FrmMain->ADOConn, set, m_classes[row].cddm);
    } catch (const platform::DbError& e) {
        showDbError(QStringLiteral("删除船舶长度失败"), e);
        return;
    }
    reload(set, -1);
}
