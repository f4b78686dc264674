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

const char* Verdict::target(const std::string& name, bool met) {
    m_targets.emplace_back(name, met);
    return word(met);
}

std::string Verdict::lastLine() const {
    std::string missed;
    for (const auto& [name, met] : m_targets)
        if (!met)
            missed += (missed.empty() ? "" : ", ") + name;
    const std::string count = std::to_string(m_targets.size());
    if (missed.empty())
        return "verdict: met (all " + count + " targets)";
    const auto metCount =
        std::count_if(m_targets.begin(), m_targets.end(), [](const auto& t) { return t.second; });
    return "verdict: not met (" + std::to_string(metCount) + " of " + count +
           " targets met; not met: " + missed + ")";
}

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
