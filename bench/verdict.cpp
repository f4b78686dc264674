// The verdict over a benchmark's targets.
#include "verdict.h"

#include <algorithm>
#include <cstdio>

namespace bench {

namespace {
const char* word(bool met) {
    return met ? "met" : "not met";
}
} // namespace

// Appends in call order, so a repeated name counts as a separate target.
const char* Verdict::target(const std::string& name, bool met) {
    m_targets.emplace_back(name, met);
    return word(met);
}

std::string Verdict::lastLine() const {
    std::string missed;
    // Joins the unmet names with ", ", with no separator before the first.
    for (const auto& [name, met] : m_targets)
        if (!met)
            missed += (missed.empty() ? "" : ", ") + name;
    const auto metCount =
        std::count_if(m_targets.begin(), m_targets.end(), [](const auto& t) { return t.second; });
    // For example, 2 met of 3 gives "2 of 3 targets met"; only a single target takes the singular.
    const std::string tally = std::to_string(metCount) + " of " + std::to_string(m_targets.size()) +
                              (m_targets.size() == 1 ? " target met" : " targets met");
    // An empty list also lands here, as "0 of 0 targets met".
    if (missed.empty())
        return "verdict: met (" + tally + ")";
    return "verdict: not met (" + tally + "; not met: " + missed + ")";
}

// all_of over no targets is true, so that case exits 0.
int Verdict::status() const {
    const bool allMet =
        std::all_of(m_targets.begin(), m_targets.end(), [](const auto& t) { return t.second; });
    return allMet ? 0 : 1;
}

int Verdict::finish() const {
    std::printf("%s\n", lastLine().c_str());
    return status();
}

} // namespace bench
