/*
 * Builds the key as one horizontal row: for the standard counts and then the natural counts, a
 * label followed by a framed box filled with that line's colour, with a stretch after the last
 * entry. The constructor calls setFontScale(1.0) once, so labels and boxes start at their design
 * sizes, and any later scale resizes both together.
 */
#include "statistics/windows/chartkey.h"

#include "statistics/windows/chartstyle.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <utility>

namespace statistics {

namespace {
void addEntry(QHBoxLayout* layout, QLabel* label, QFrame* box, const QColor& colour) {
    box->setFrameShape(QFrame::Box);
    // Without automatic background filling the frame would not paint the palette's Window colour,
    // and the box would show no colour.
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
    const std::pair<QString, QColor> entries[] = {
        {QStringLiteral("标准艘次："), kStandardColour},
        {QStringLiteral("自然艘次："), kNaturalColour},
    };
    for (const auto& [text, colour] : entries) {
        m_labels.append(new QLabel(text));
        m_boxes.append(new QFrame);
        addEntry(layout, m_labels.last(), m_boxes.last(), colour);
    }
    layout->addStretch();
    setFontScale(1.0);
}

void ChartKey::setFontScale(double scale) {
    for (QLabel* label : m_labels)
        label->setFont(chartFont(9 * scale));
    for (QFrame* box : m_boxes)
        box->setFixedSize(qRound(28 * scale), qRound(12 * scale));
}

} // namespace statistics
