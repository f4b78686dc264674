// The two captions of the statistics window's start button: the window sizes the button for
// both, the run driver switches between them.
#pragma once

#include <QString>

namespace statistics {

inline const QString kStartCaption = QStringLiteral("开始统计");
inline const QString kShowLastCaption = QStringLiteral("显示上次统计结果");

} // namespace statistics
