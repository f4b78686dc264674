// The export window: a box per initialised section, the summary database box, year and month.
// It lays itself out for the number of sections and hands the export to the logic library.
#pragma once

#include "exchange/exchangecontext.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

class TFrmSend : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSend(QWidget* parent = nullptr);

    void bbtnSaveClick();
    // False (after telling the user) while an export runs.
    bool FormCloseQuery();

    QLabel* Label3 = nullptr;
    QCheckBox* ckbzhtj = nullptr;
    QLabel* Label1 = nullptr;
    QList<QCheckBox*> sectionBoxes; // in creation order; a box's Tag is its index
    // Holds the section boxes when they are too many for the screen; null otherwise.
    QScrollArea* sectionList = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* edtYear = nullptr;
    QLabel* lbYear = nullptr;
    QComboBox* edtMonth = nullptr;
    QLabel* lbMonth = nullptr;
    QPushButton* bbtnSave = nullptr;
    QPushButton* bbtnCancel = nullptr;
    QLabel* Label4 = nullptr; // the busy label

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void FormCreate();
    void layOut(int sections);
    // Adapts the window and its controls, placed at their design places, to the screen.
    void adaptLayout();
    // Widens the year and month boxes to their widest values, moving what stands right of
    // them in their row along.
    void fitDateRow();
    // Puts the section boxes into a list that scrolls when the window would run off the screen.
    void fitSectionsToScreen();
    void setKeyboardOrder();
};

inline const QString kExportBusyMessage = QStringLiteral("有其他导出操作正在进行，请稍候");
