// The about box: a borderless sky-blue box with the product title, the maker and the release
// month. It keeps its design size on every screen.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class TFrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAbout(QWidget* parent = nullptr);

    void Image1Click();
    void BitBtn1Click();

    QLabel* Image1 = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblMaker = nullptr;
    QPushButton* BitBtn1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

namespace observation {
// Centres a box on the main window (or leaves it where the system puts it without one).
void centreOnMainWindow(QWidget* box);
} // namespace observation
