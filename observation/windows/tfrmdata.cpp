/*
 * Record browser dialog. A search bar picks a year, or a year and a month; findTasks lists the
 * matching observation tasks in the left grid, and choosing a task loads its records into the
 * right grid through BrowserRecordModel. Buttons delete a whole task or one record and export the
 * shown records, and after each change the tasks or records are read again. Each database call
 * goes through FrmMain->ADOConn, and a DbError is shown in a report box rather than passed on.
 * While an export runs, m_exporting disables the buttons and refuses closing.
 */
#include "observation/windows/tfrmdata.h"

#include "observation/browserexportname.h"
#include "observation/recordstore.h"
#include "observation/windows/tfrmdata_grids.h"
#include "observation/windows/tfrmmain.h"
#include "platform/clock.h"
#include "platform/filefailure.h"
#include "platform/prompt.h"
#include "platform/windows/enterkey.h"
#include "platform/windows/screenadaptation.h"
#include "platform/windows/typedcombobox.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Design widths in pixels of the first 11 record columns, in column order, scaled to the screen
// width in createGrids.
const QList<int> kRecordWidths = {182, 79, 63, 39, 106, 72, 51, 40, 41, 58, 59};
// Widths of the task grid's shown columns; indexed by column below kShownColumns, so kShownColumns
// must not exceed its 3 entries.
const QList<int> kTaskWidths = {90, 70, 60};

QComboBox* yearBox(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    platform::makeTypedComboBox(box);
    box->setMinimumContentsLength(6);
    return box;
}

QTableView* grid(QWidget* parent, const char* name, QAbstractItemModel* model) {
    QTableView* view = readOnlyGrid(parent, QString::fromLatin1(name), model);
    view->setToolTip(observation::kBrowserHint);
    return view;
}

void showDbError(const QString& what, const platform::DbError& e) {
    // Turns a DbError into a failure report under the given heading.
    platform::reportFailure(what, e.text());
}

} // namespace

TFrmData::TFrmData(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmData"));
    setWindowTitle(QStringLiteral("浏览观测数据"));
    // Adds minimise and maximise buttons to the dialog's title bar.
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    auto* layout = new QVBoxLayout(this);
    createSearchBar();
    createGrids();
    pgb = new QProgressBar(this);
    pgb->setObjectName(QStringLiteral("pgb"));
    pgb->setVisible(false);
    layout->addWidget(pgb);
    // Design size of 1024x768, set before adaptToScreen; the window then opens maximised.
    resize(1024, 768);
    platform::adaptToScreen(this, true);
    platform::enterPressesFocusedButton(this);
    // Rows as tall as the adapted font needs.
    for (QTableView* view : {dbgt_t_gcdatetime, dbgt_qvclgcb})
        view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TFrmData::createSearchBar() {
    auto* bar = new QHBoxLayout;
    rbYear = new QRadioButton(QStringLiteral("按年份查询"), this);
    rbYear->setObjectName(QStringLiteral("rbYear"));
    // Checked before any connect below, so this toggle starts no search while the window is built.
    rbYear->setChecked(true);
    rbYearMonth = new QRadioButton(QStringLiteral("按月份查询"), this);
    rbYearMonth->setObjectName(QStringLiteral("rbYearMonth"));
    edtYear = yearBox(this, "edtYear");
    // The year is typed as at most four characters.
    edtYear->lineEdit()->setMaxLength(4);
    edtYear1 = yearBox(this, "edtYear1");
    // The month-mode controls start disabled to match the year mode checked above.
    edtYear1->setEnabled(false);
    cbMonth = yearBox(this, "cbMonth");
    cbMonth->setMinimumContentsLength(3);
    for (int month = 1; month <= 12; ++month)
        cbMonth->addItem(QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')));
    cbMonth->setEnabled(false);

    bbtnFind = new QPushButton(QStringLiteral("查询"), this);
    bbtnFind->setObjectName(QStringLiteral("bbtnFind"));
    // The find button stays hidden; searches start from list choices, mode switches and the first
    // showing.
    bbtnFind->setVisible(false);
    btnDeleteAll = new QPushButton(QStringLiteral("批量删除"), this);
    btnDeleteAll->setObjectName(QStringLiteral("btnDeleteAll"));
    btnDelete = new QPushButton(QStringLiteral("逐条删除"), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnExport = new QPushButton(QStringLiteral("导出Excel"), this);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    bbtnCancel = new QPushButton(QStringLiteral("关闭"), this);
    bbtnCancel->setObjectName(QStringLiteral("bbtnCancel"));
    // None of the buttons becomes the default, so Enter does not press one of them by default.
    for (QPushButton* b : {bbtnFind, btnDeleteAll, btnDelete, btnExport, bbtnCancel})
        b->setAutoDefault(false);

    bar->addWidget(rbYear);
    bar->addWidget(edtYear);
    bar->addWidget(new QLabel(QStringLiteral("年"), this));
    bar->addSpacing(24);
    bar->addWidget(rbYearMonth);
    bar->addWidget(edtYear1);
    bar->addWidget(new QLabel(QStringLiteral("年"), this));
    bar->addWidget(cbMonth);
    bar->addWidget(new QLabel(QStringLiteral("月"), this));
    bar->addStretch();
    for (QPushButton* b : {bbtnFind, btnDeleteAll, btnDelete, btnExport, bbtnCancel})
        bar->addWidget(b);
    // Relies on the vertical layout made in the constructor before this call; the bar goes first,
    // then the grids, then the progress bar.
    static_cast<QVBoxLayout*>(layout())->addLayout(bar);

    // Only the button being turned on acts. Both buttons emit toggled on a switch, so without the
    // check setMode would run twice.
    connect(rbYear, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            rbYearClick();
    });
    connect(rbYearMonth, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            rbYearMonthClick();
    });
    // Choosing from the lists searches; typing does not, nor does the month mode's year list.
    connect(edtYear, &QComboBox::activated, this, &TFrmData::bbtnFindClick);
    connect(cbMonth, &QComboBox::activated, this, &TFrmData::bbtnFindClick);
    connect(bbtnFind, &QPushButton::clicked, this, &TFrmData::bbtnFindClick);
    connect(btnDeleteAll, &QPushButton::clicked, this, &TFrmData::btnDeleteAllClick);
    connect(btnDelete, &QPushButton::clicked, this, &TFrmData::btnDeleteClick);
    connect(btnExport, &QPushButton::clicked, this, &TFrmData::btnExportClick);
    connect(bbtnCancel, &QPushButton::clicked, this, &TFrmData::reject);
}

void TFrmData::createGrids() {
    auto* row = new QHBoxLayout;
    m_tasks = new BrowserTaskModel(this);
    dbgt_t_gcdatetime = grid(this, "dbgt_t_gcdatetime", m_tasks);
    // The columns grow with the screen as the font does, so titles and dates stay whole.
    const int screenWidth = platform::screenSizeOf(this).width();
    // Model columns from kShownColumns onward stay in the model but are hidden.
    for (int column = 0; column < m_tasks->columnCount(); ++column)
        if (column < BrowserTaskModel::kShownColumns)
            dbgt_t_gcdatetime->setColumnWidth(
                column, platform::scaledWidth(kTaskWidths[column], screenWidth));
        else
            dbgt_t_gcdatetime->setColumnHidden(column, true);
    dbgt_t_gcdatetime->setMinimumWidth(platform::scaledWidth(270, screenWidth));
    m_records = new BrowserRecordModel(this);
    dbgt_qvclgcb = grid(this, "dbgt_qvclgcb", m_records);
    for (int column = 0; column < kRecordWidths.size(); ++column)
        dbgt_qvclgcb->setColumnWidth(column,
                                     platform::scaledWidth(kRecordWidths[column], screenWidth));
    row->addWidget(dbgt_t_gcdatetime, 1);
    // Stretch 1 to 3: the record grid gets three quarters of the spare width.
    row->addWidget(dbgt_qvclgcb, 3);
    static_cast<QVBoxLayout*>(layout())->addLayout(row, 1);

    // Moving to another task, by mouse or by keys, shows its records.
    connect(dbgt_t_gcdatetime->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && current.row() != m_currentTask)
                    dbgt_gcdatetimeCellClick(current.row());
            });
}

void TFrmData::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // FormShow runs on the first showing only; later showings keep the current search.
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void TFrmData::FormShow() {
    // Set here too, so a direct call to FormShow also stops showEvent from running it again.
    m_shown = true;
    platform::DbConnection& db = FrmMain->ADOConn;
    const QDate today = platform::now().date();
    // A failure in either read is reported and the dialog goes on; SectionCdlx and SectionCxlx
    // then keep their previous values.
    try {
        const QStringList years = observation::taskYears(db);
        edtYear->addItems(years);
        edtYear1->addItems(years);
        const observation::SectionSets sets = observation::sectionSets(db);
        SectionCdlx = sets.cdlx;
        SectionCxlx = sets.cxlx;
    } catch (const platform::DbError& e) {
        showDbError(QStringLiteral("读取观测任务失败"), e);
    }
    // Month list entry i holds month i + 1, so the current month is selected.
    cbMonth->setCurrentIndex(today.month() - 1);
    // Clearing the index first makes the year show as typed text even when it is not in the list,
    // such as a year with no tasks yet.
    edtYear->setCurrentIndex(-1);
    edtYear->setEditText(QString::number(today.year()));
    edtYear1->setCurrentIndex(-1);
    edtYear1->setEditText(QStringLiteral("2006"));
    // The first search runs in year mode for the current year.
    bbtnFindClick();
}

void TFrmData::setMode(bool byMonth) {
    // Only the chosen mode's controls are enabled, and each switch searches at once.
    edtYear->setEnabled(!byMonth);
    edtYear1->setEnabled(byMonth);
    cbMonth->setEnabled(byMonth);
    bbtnFindClick();
}

void TFrmData::rbYearClick() {
    setMode(false);
}

void TFrmData::rbYearMonthClick() {
    setMode(true);
}

void TFrmData::bbtnFindClick() {
    // Built from the mode, both year texts and the month. An empty pattern means a condition is
    // missing: the message is shown, and the previous pattern and task list stay.
    const QString pattern =
        observation::taskSearchPattern({rbYearMonth->isChecked(), edtYear->currentText(),
                                        edtYear1->currentText(), cbMonth->currentText()});
    if (pattern.isEmpty()) {
        platform::prompt().information(observation::kSearchConditionMissing);
        return;
    }
    // Stored so that showTasks can run the same search again after a deletion.
    m_pattern = pattern;
    showTasks();
}

void TFrmData::showTasks() {
    // Reset before reloading, so that selecting the first row counts as a change.
    m_currentTask = -1;
    QList<observation::BrowserTask> tasks;
    // On a read error the empty list is still set below, so the task grid empties.
    try {
        tasks = observation::findTasks(FrmMain->ADOConn, m_pattern);
    } catch (const platform::DbError& e) {
        showDbError(QStringLiteral("读取观测任务失败"), e);
    }
    m_tasks->setTasks(std::move(tasks));
    // With no tasks the record grid is closed, so single deletion finds no open grid and
    // exportPath gets no task dates.
    if (m_tasks->rowCount() == 0) {
        m_records->close();
        return;
    }
    dbgt_gcdatetimeCellClick(0);
}

void TFrmData::dbgt_gcdatetimeCellClick(int row) {
    // Rows outside the task list are ignored.
    if (row < 0 || row >= m_tasks->rowCount())
        return;
    m_currentTask = row;
    dbgt_t_gcdatetime->setCurrentIndex(m_tasks->index(row, 0));
    loadRecords(row);
}

void TFrmData::loadRecords(int taskRow) {
    try {
        // The task's window selects its records; SectionCdlx and SectionCxlx go along as the
        // section's sets.
        m_records->open(FrmMain->ADOConn, m_tasks->tasks()[taskRow].window(),
                        {SectionCdlx, SectionCxlx});
    } catch (const platform::DbError& e) {
        // Closed on failure, so the grid does not keep showing the previous task's rows.
        m_records->close();
        showDbError(QStringLiteral("读取观测数据失败"), e);
        return;
    }
    if (m_records->rowCount() > 0)
        dbgt_qvclgcb->setCurrentIndex(m_records->index(0, 0));
}

int TFrmData::currentRow(QTableView* view) const {
    const QModelIndex current = view->currentIndex();
    // With no current cell, the first row is used.
    return current.isValid() ? current.row() : 0;
}

void TFrmData::btnDeleteAllClick() {
    if (m_tasks->rowCount() == 0)
        return;
    // Prefers the task whose records are shown; otherwise the grid's current row, or row 0 if
    // there is none.
    const int row = m_currentTask >= 0 ? m_currentTask : currentRow(dbgt_t_gcdatetime);
    // Nothing is deleted unless the user confirms.
    if (!platform::prompt().question(observation::kDeleteTaskQuestion,
                                     platform::PromptIcon::Information))
        return;
    try {
        observation::deleteTask(FrmMain->ADOConn, m_tasks->tasks()[row]);
    } catch (const platform::DbError& e) {
        showDbError(QStringLiteral("删除观测任务失败，该任务及其数据未作改动"), e);
        return;
    }
    // Tasks are read again with the stored pattern, and the first task is selected.
    showTasks();
}

void TFrmData::btnDeleteClick() {
    // Needs an open record grid with at least one row.
    if (!m_records->isOpen() || m_records->rowCount() == 0)
        return;
    // The record number is taken from the current row before the question is asked.
    const int sn = m_records->recordNumber(currentRow(dbgt_qvclgcb));
    if (!platform::prompt().question(observation::kDeleteRecordQuestion,
                                     platform::PromptIcon::Information))
        return;
    try {
        observation::deleteRecord(FrmMain->ADOConn, sn);
    } catch (const platform::DbError& e) {
        showDbError(QStringLiteral("删除观测数据失败"), e);
        return;
    }
    // Reloads the current task's records, and the first row becomes current again.
    loadRecords(m_currentTask);
}

void TFrmData::btnExportClick() {
    SaveExcel(dbgt_qvclgcb, pgb);
}

void TFrmData::SaveExcel(QTableView* view, QProgressBar* bar) {
    const auto* model = qobject_cast<const BrowserRecordModel*>(view->model());
    // Only a BrowserRecordModel grid can be exported; m_exporting also stops a second call while
    // an export runs.
    if (!model || m_exporting)
        return;
    m_exporting = true;
    const QList<QPushButton*> buttons = {btnDeleteAll, btnDelete, btnExport, bbtnCancel};
    for (QPushButton* b : buttons)
        b->setEnabled(false);
    // The maximum is the row count plus one, the value the callback's final step is compared with:
    // 100 records give a range of 0 to 101.
    const int last = model->rowCount() + 1;
    bar->setRange(0, last);
    bar->setValue(0);
    bar->setVisible(true);
    // The bar is repainted a few times a second, also while the workbook is saved, so that
    // the window stays alive without taking the user's input in the middle of the export.
    QElapsedTimer sincePaint;
    sincePaint.start();
    QString notice, readFailure;
    try {
        notice = observation::exportRecords(model->grid(), exportPath(), [&](int sheetRow) {
            // Skips unless 40 ms have passed, but the final value always gets painted once. For
            // example, sheetRow 101 arriving 10 ms after a repaint with the bar at 80 is still
            // shown.
            if (sincePaint.elapsed() < 40 && (sheetRow != last || bar->value() == last))
                return;
            bar->setValue(sheetRow);
            // Paint and timer events run, while user input stays queued until the export ends.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            sincePaint.restart();
        });
    } catch (const platform::DbError& e) {
        // Only DbError is caught, and its text is kept to report after the buttons are back.
        readFailure = e.text();
    }
    // The bar is hidden and the buttons enabled again before any message box appears.
    bar->setVisible(false);
    for (QPushButton* b : buttons)
        b->setEnabled(true);
    m_exporting = false;
    // A read failure is reported first; otherwise the notice from exportRecords is shown, if there
    // is one.
    if (!readFailure.isEmpty())
        platform::reportFailure(QStringLiteral("读取观测数据失败，未能导出"), readFailure);
    else if (!notice.isEmpty())
        platform::prompt().information(notice);
}

QString TFrmData::exportPath() const {
    // With no shown task, an empty BrowserTask passes empty start and end dates to the file name.
    const bool taskShown = m_records->isOpen() && m_currentTask >= 0;
    const observation::BrowserTask task =
        taskShown ? m_tasks->tasks()[m_currentTask] : observation::BrowserTask{};
    // completeBaseName drops only the last suffix, so "obs.2024.mdb" gives "obs.2024".
    return observation::browserExportPath(platform::temporaryFolder(),
                                          QFileInfo(FrmMain->ADOConn.file()).completeBaseName(),
                                          task.startDate, task.endDate);
}

void TFrmData::closeEvent(QCloseEvent* event) {
    if (m_exporting) {
        // Closing is refused while the export still uses the dialog's grid and progress bar.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TFrmData::reject() {
    // Escape and the close button both end here; reject is ignored during an export.
    if (!m_exporting)
        QDialog::reject();
}
