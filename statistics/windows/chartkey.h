// The key below the line charts: a red box for the standard counts and a sky-blue box for the
// natural counts, in the colours of the lines.
#pragma once

#include <QWidget>

namespace statistics {

class ChartKey : public QWidget {
    Q_OBJECT
public:
    explicit ChartKey(QWidget* parent = nullptr);
};

} // namespace statistics
