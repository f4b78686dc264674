/*
 * Builds the about box at a fixed geometry: a drawn picture on top, title and maker labels and an
 * OK button below it, all on sky blue. Clicking the picture or the button closes the box, and each
 * showing centres it on the main window. centreOnMainWindow is shared with the about-us box.
 */
#include "observation/windows/tfrmabout.h"

#include "observation/windows/tfrmabout_picture.h"
#include "observation/windows/tfrmmain.h"
#include "platform/windows/enterkey.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kWidth = 435;
constexpr int kHeight = 314;
constexpr int kPictureHeight = 243;
const QColor kSkyBlue(166, 202, 240);
} // namespace

namespace observation {
void centreOnMainWindow(QWidget* box) {
    if (!FrmMain)
        return;
    const QRect main = FrmMain->frameGeometry();
    // The top-left corner is the main window's centre minus half the box size: centre (800, 450)
    // and a 435x314 box give (583, 293).
    box->move(main.center() - QPoint(box->width() / 2, box->height() / 2));
}
} // namespace observation

TFrmAbout::TFrmAbout(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FrmAbout"));
    setWindowTitle(QStringLiteral("关于"));
    setFixedSize(kWidth, kHeight);
    // Without autoFillBackground the Window colour set below would not be painted behind the
    // children.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kSkyBlue);
    setPalette(palette);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, kWidth, kPictureHeight);
    // Drawn at the label's own size, 435x243, so the pixmap is shown unscaled.
    Image1->setPixmap(observation::aboutPicture(Image1->size()));
    // QLabel has no click signal, so its mouse release is caught in eventFilter.
    Image1->installEventFilter(this);

    lblTitle = new QLabel(QStringLiteral("Orlavex Version1.1"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont title = font();
    title.setPointSize(14);
    title.setBold(true);
    lblTitle->setFont(title);
    // The labels and button share the 71-pixel strip below the picture (314 minus 243).
    lblTitle->setGeometry(16, kPictureHeight + 6, 270, 28);

    lblMaker = new QLabel(QStringLiteral("Merovane研究所 研制  Halvorsk 出品  2026年12月"), this);
    lblMaker->setObjectName(QStringLiteral("lblMaker"));
    QFont small = font();
    small.setPointSize(8);
    lblMaker->setFont(small);
    lblMaker->setGeometry(16, kPictureHeight + 38, 300, 22);

    BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn1->setGeometry(kWidth - 100, kPictureHeight + 20, 80, 30);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmAbout::BitBtn1Click);
    platform::enterPressesFocusedButton(this);
}

void TFrmAbout::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred after the base showEvent has run.
    observation::centreOnMainWindow(this);
}

bool TFrmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease)
        Image1Click();
    // The event is passed on, not swallowed.
    return QDialog::eventFilter(watched, event);
}

void TFrmAbout::Image1Click() {
    close();
}

void TFrmAbout::BitBtn1Click() {
    close();
}
