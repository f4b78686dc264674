// Shared by the benchmarks: the generator of a busy section database (a year of continuous
// observation in one-day tasks) and the peak memory.
#pragma once

#include <QString>

namespace bench {

struct BusySection {
    QString file;
    long long records = 0;
};

// Copies the template to `file` and fills it for `year`: one task a day from slot 1, about
// `perDay` records a day over the 24 slots, every ship type, length class and direction.
BusySection buildBusySection(const QString& templateFile, const QString& file, int year,
                             int perDay);

// The largest resident size of the process so far.
double peakMegabytes();

} // namespace bench
