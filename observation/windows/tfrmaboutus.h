// The about-us box: a borderless box wholly filled by the maker's picture; a click closes it.
// It keeps its design size on every screen.
#pragma once

#include <QDialog>

class QLabel;

class TFrmAboutUs : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAboutUs(QWidget* parent = nullptr);

    void Image1Click();

    QLabel* Image1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
};
