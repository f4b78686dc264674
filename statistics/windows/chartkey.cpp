#include "statistics/windows/chartkey.h"

#include "statistics/windows/chartstyle.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

namespace statistics {

namespace {
void addEntry(QHBoxLayout* layout, const QString& text, const QColor& colour) {
    auto* label = new QLabel(text);
    label->setFont(chartFont(9));
    auto* box = new QFrame;
    box->setFixedSize(28, 12);
    box->setFrameShape(QFrame::Box);
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, colour);
    box->setPalette(palette);
    layout->addWidget(label);
    layout->addWidget(box);
    layout->addSpacing(24);
}
} // namespace

ChartKey::ChartKey(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    addEntry(layout, QStringLiteral("标准艘次："), kStandardColour);
    addEntry(layout, QStringLiteral("自然艘次："), kNaturalColour);
    layout->addStretch();
}

} // namespace statistics
