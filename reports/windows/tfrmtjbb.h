// The report dialog: chooses the period of a report and writes its workbook. Its Tag is the
// mode (1 annex tables of the picked section, 2 summary tables over all sections, 3 survey
// tables of a year); the mode does the mode's part, the dialog the common checks and the run
// state, which refuses a second run and closing until the run has ended, errors included.
#pragma once

#include "reports/windows/tfrmtjbb_mode.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

class TFrmTjbb : public QDialog {
    Q_OBJECT
public:
    explicit TFrmTjbb(QWidget* parent = nullptr);
    ~TFrmTjbb() override;

    int Tag = 0;

    void FormShow();
    void bbtnReportClick();
    void BitBtn1Click();
    bool FormCloseQuery();

    QLabel* Label7 = nullptr;
    QComboBox* cbReportYear = nullptr;
    QLabel* Label8 = nullptr;
    QComboBox* cbReportMonth = nullptr;
    QLabel* Label9 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* bbtnReport = nullptr;
    QProgressBar* pb0 = nullptr;
    QPushButton* bbtnCancel = nullptr;

    // The run state, held by a mode from the start of its run to its end.
    bool running() const { return m_running; }
    void setRunning(bool running) { m_running = running; }
    // Lets pending window events run: the dialog stays responsive during a run.
    static void pumpEvents();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

public slots:
    // Escape comes here.
    void reject() override;

private:
    std::unique_ptr<reports::ReportMode> m_mode;
    bool m_running = false;
    bool m_shown = false;
};
