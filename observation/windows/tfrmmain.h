// The main window: the application context. It owns the four database connections, the
// program folder, the current task window and the entry panel, and runs the start-up scan.
#pragma once

#include "observation/entrycodes.h"
#include "observation/taskwindow.h"
#include "platform/database.h"

#include <QMainWindow>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class RadioGroup;
class RecordGridModel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTimer;
class QWidget;

class TFrmMain : public QMainWindow {
    Q_OBJECT
public:
    // `programFolder` is the folder of the executable; tests pass their own.
    explicit TFrmMain(const QString& programFolder = QString(), QWidget* parent = nullptr);
    ~TFrmMain() override;

    // Connections (pointed at a file, opened on their next use).
    platform::DbConnection ADOConn{QStringLiteral("ADOConn")};
    platform::DbConnection AdoConnDatadll{QStringLiteral("AdoConnDatadll")};
    platform::DbConnection ADOConnZHTJ{QStringLiteral("ADOConnZHTJ")};
    platform::DbConnection adoyyyymm{QStringLiteral("adoyyyymm")};

    QString DataPath;
    QString SectionDmmc;
    QString SectionLrdw;
    QString SectionLrr;
    QString SectionLxdh;
    int SectionCdlx = 0;
    int SectionCxlx = 0;
    QString TaskStartDate;
    QString TaskStartSlot;
    QString TaskEndDate;
    QString TaskEndSlot;

    bool entryInProgress() const { return m_entryInProgress; }
    // Moves between idle and entry in progress: the first menu item's caption and the
    // entry panel follow.
    void setEntryInProgress(bool inProgress);
    observation::TaskWindow taskWindow() const;

    // The section information of status panel 1.
    void showSectionInfo();
    QString statusText(int panel) const;

    // Operation log.
    void ReceiveSendLog(const QString& logTime, const QString& kind, const QString& content,
                        const QString& operatorName, platform::DbConnection& db);
    static QString macName();

    // Entry panel (loading the section's code lists, saving the keyed record).
    void InitGL();
    void bbtnGSaveClick();
    // Shows the task setup window modally (the first menu item while idle).
    void OpenTaskSetup();
    // Ends the current entry (the first menu item during an entry).
    void EndEntry();
    // Entry panel and record grid (tfrmmain_entry.cpp, tfrmmain_records.cpp).
    // Stores `count` identical records in one transaction; false when nothing was stored.
    bool GLDataSave(int count);
    void bbtnGFindClick();
    void bbtnGDeleteClick();
    void btnUpdateLrrClick();
    // Route number label, box and grid column: hidden for coastal sections.
    void showRouteNumber(bool visible);
    // The idle look of the panel, the memos, status panel 1 and the caption.
    void showIdle();

    // Menu handlers (the menu bar); each runs the item's guards first.
    void mmStartEndClick();
    void mmLYDataClick();
    void mmluruDFClick();
    void mmluruBHSClick();
    void TJ_1Click();
    void TJ_DMJCClick();
    void TJ_DMHZClick();
    void TJ_GLHZClick();
    void mmSetupGLCDClick();
    void mmSetupZLCDClick();
    void mmDatabaseOpenClick();
    // Points ADOConn at a database file and loads its section into the (disabled) entry panel.
    void OpenDataBase(const QString& path);
    void N5Click();
    void N6Click();
    void mmDMdeleteClick();
    void mmHelpMainClick();
    void mmHelpAboutUsClick();
    void mmHelpInternetClick();
    void mmHelpAboutClick();
    void mmCloseClick();
    // True when a running process's executable name contains `name` (the Excel guard).
    bool IsProcessRunning(const QString& name) const;

    // Start-up, timers and closing.
    void FormShow();
    void TimeTimer();
    void Timer1Timer();
    bool FormCloseQuery();
    void CloseSave();
    void FormClose();

    // Widgets, named as in the layout.
    QWidget* GXPanel = nullptr;
    QCheckBox* ckbGKeepTime = nullptr;
    QDateEdit* dtpGDate = nullptr;
    QComboBox* cbGSddm = nullptr;
    QTableView* dbgt_qvclgcb = nullptr;
    QPlainTextEdit* memGLTJ = nullptr;
    QPlainTextEdit* memSE = nullptr;
    QComboBox* cbWeather = nullptr;
    QComboBox* cbWind = nullptr;
    QComboBox* cbgcff = nullptr;
    QComboBox* cbhlbh = nullptr;
    QLabel* Label11 = nullptr;
    RadioGroup* rgGhx = nullptr;
    QLineEdit* edtGRGhx = nullptr;
    RadioGroup* rgG1 = nullptr;
    RadioGroup* rgG2 = nullptr;
    RadioGroup* rgG3 = nullptr;
    QLineEdit* edtGrg1 = nullptr;
    RadioGroup* rgGcbDX = nullptr;
    QLineEdit* edtGrgcbDX = nullptr;
    QList<QRadioButton*> rbST; // rbST1 ... rbST9
    QPushButton* bbtnGSave = nullptr;
    QComboBox* cbLrr = nullptr;
    QPushButton* btnUpdateLrr = nullptr;
    QPushButton* bbtnGFind = nullptr;
    QPushButton* bbtnGDelete = nullptr;
    QAction* mmStartEnd = nullptr;
    QAction* mmDatabaseOpen = nullptr;
    QTimer* Time = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void createMenus();
    void createEntryPanel(QWidget* parent);
    void createRecordArea(QWidget* parent);
    void createStatusBar();
    // True when the panel holds a slot text, a direction, a ship type and a length class.
    bool pendingRecordComplete() const;
    // Entry panel: key protocol, digits of the code boxes, group choices.
    void connectEntryPanel();
    void codeBoxEntered(QLineEdit* box, bool entered);
    void edtGRGhxKeyUp();
    void edtGrg1KeyUp();
    void edtGrgcbDXKeyUp();
    void shipTypeChosen(RadioGroup* group);
    int sameTimeCount() const;
    void writeRecordCount();

    observation::EntryCodes m_codes;
    RecordGridModel* m_gridModel = nullptr;

    QString m_programFolder;
    bool m_entryInProgress = false;
    bool m_shown = false;
    QList<QLabel*> m_statusPanels;
};

// The single main window of the program.
extern TFrmMain* FrmMain;
