#include "observation/windows/radiogroup.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

#include <algorithm>

namespace {
const QColor kSkyBlue(166, 202, 240);
}

RadioGroup::RadioGroup(const QString& title, QWidget* parent)
    : QGroupBox(title, parent), m_group(new QButtonGroup(this)), m_layout(new QGridLayout(this)) {
    setAutoFillBackground(true);
    setHighlighted(false);
    // Five groups stand above each other in the entry panel: tight margins keep the main window
    // within a 768-pixel screen.
    m_layout->setContentsMargins(6, 2, 6, 2);
    m_layout->setVerticalSpacing(2);
    connect(m_group, &QButtonGroup::idClicked, this, [this] { emit chosen(); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (now && isAncestorOf(now) && !(old && isAncestorOf(old)))
            emit entered();
    });
}

void RadioGroup::setItems(const QStringList& items) {
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_items = items;
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        button->setObjectName(objectName() + QStringLiteral("_%1").arg(i));
        m_group->addButton(button, i);
        m_buttons.append(button);
        // Items are made anew while the window is shown; show them at once.
        button->show();
    }
    layoutButtons();
}

void RadioGroup::setColumns(int columns) {
    m_columns = std::clamp(columns, 1, 16);
    layoutButtons();
}

void RadioGroup::layoutButtons() {
    for (int i = 0; i < m_buttons.size(); ++i)
        m_layout->addWidget(m_buttons[i], i / m_columns, i % m_columns);
    // Columns of equal width, filled or not, so that groups with the same number of columns
    // line their items up under one another.
    for (int c = 0; c < std::max(m_columns, m_layout->columnCount()); ++c)
        m_layout->setColumnStretch(c, c < m_columns ? 1 : 0);
}

int RadioGroup::itemIndex() const {
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index) {
    if (index >= 0 && index < m_buttons.size()) {
        m_buttons[index]->setChecked(true);
        return;
    }
    // An exclusive group cannot uncheck its last button.
    m_group->setExclusive(false);
    for (QRadioButton* b : m_buttons)
        b->setChecked(false);
    m_group->setExclusive(true);
}

QString RadioGroup::itemText() const {
    const int i = itemIndex();
    return i < 0 ? QString() : m_items.value(i);
}

QRadioButton* RadioGroup::button(int index) const {
    return m_buttons.value(index);
}

void RadioGroup::setHighlighted(bool on) {
    m_highlighted = on;
    QPalette p = palette();
    p.setColor(QPalette::Window, on ? kSkyBlue : QApplication::palette().color(QPalette::Button));
    setPalette(p);
}
