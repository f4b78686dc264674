// How a benchmark states its targets: each on the line that measures it, then one last line
// and the exit status over all of them, so that no target is left out of the verdict.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace bench {

class Verdict {
public:
    // Records a target; gives "met" or "not met" for the line that measures it.
    const char* target(const std::string& name, bool met);

    // "verdict: met (4 of 4 targets met)", or "verdict: not met (3 of 4 targets met; not met:
    // <name>, ...)"; a benchmark without targets has met them all.
    std::string lastLine() const;
    // 0 when every target was met, else 1.
    int status() const;
    // Prints the last line and gives the exit status.
    int finish() const;

private:
    std::vector<std::pair<std::string, bool>> m_targets;
};

} // namespace bench
