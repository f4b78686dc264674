// The key below the line charts: a red box for the standard counts and a sky-blue box for the
// natural counts, in the colours of the lines.
#pragma once

#include <QList>
#include <QWidget>

class QFrame;
class QLabel;

namespace statistics {

class ChartKey : public QWidget {
    Q_OBJECT
public:
    explicit ChartKey(QWidget* parent = nullptr);
    // Texts and boxes at the screen's factor of their design sizes.
    void setFontScale(double scale);

private:
    QList<QLabel*> m_labels;
    QList<QFrame*> m_boxes;
};

} // namespace statistics
