/*
 * Builds the about-us box as one label filling the fixed 529x313 borderless dialog, painted with
 * aboutUsPicture at that size. A mouse release on the label closes the box, and each showing
 * centres it on the main window.
 */
#include "observation/windows/tfrmaboutus.h"

#include "observation/windows/tfrmabout.h"
#include "observation/windows/tfrmabout_picture.h"

#include <QEvent>
#include <QLabel>

namespace {
constexpr int kWidth = 529;
constexpr int kHeight = 313;
} // namespace

TFrmAboutUs::TFrmAboutUs(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FrmAboutUs"));
    setFixedSize(kWidth, kHeight);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, kWidth, kHeight);
    Image1->setPixmap(observation::aboutUsPicture(Image1->size()));
    // QLabel has no click signal, so the release is caught in eventFilter.
    Image1->installEventFilter(this);
}

void TFrmAboutUs::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred once the base showEvent has run.
    observation::centreOnMainWindow(this);
}

bool TFrmAboutUs::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease)
        Image1Click();
    return QDialog::eventFilter(watched, event);
}

void TFrmAboutUs::Image1Click() {
    close();
}
