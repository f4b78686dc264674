// A titled group of radio buttons with one choice or none, laid out in columns: the radio
// groups of the entry panel, whose choice the code boxes set by digit and the mouse clears on
// entering the group.
#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(const QString& title, QWidget* parent = nullptr);

    // Replaces the items; no item is chosen afterwards.
    void setItems(const QStringList& items);
    QStringList items() const { return m_items; }
    int count() const { return int(m_items.size()); }
    void setColumns(int columns);
    int columns() const { return m_columns; }

    int itemIndex() const;
    // Chooses an item; -1 leaves none chosen.
    void setItemIndex(int index);
    QString itemText() const;
    QRadioButton* button(int index) const;

    // Sky blue while the code box that fills the group has the focus.
    void setHighlighted(bool on);
    bool highlighted() const { return m_highlighted; }

signals:
    // The user chose an item with the mouse or the keyboard of the group.
    void chosen();
    // The focus came into the group from outside it.
    void entered();

private:
    void layoutButtons();

    QStringList m_items;
    QList<QRadioButton*> m_buttons;
    QButtonGroup* m_group;
    QGridLayout* m_layout;
    int m_columns = 1;
    bool m_highlighted = false;
};
