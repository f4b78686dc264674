#include "reports/windows/tfrmtjbb_mode.h"

#include <map>

namespace reports {

namespace {
std::map<int, ReportModeFactory>& factories() {
    static std::map<int, ReportModeFactory> table;
    return table;
}
} // namespace

void setReportMode(int tag, ReportModeFactory factory) {
    if (factory)
        factories()[tag] = std::move(factory);
    else
        factories().erase(tag);
}

bool hasReportMode(int tag) {
    return factories().count(tag) != 0;
}

std::unique_ptr<ReportMode> makeReportMode(int tag) {
    const auto found = factories().find(tag);
    return found == factories().end() ? nullptr : found->second();
}

} // namespace reports
