// Where a group read from a per-task select goes: the positions in a code-ordered category
// list that carry its code.
#pragma once

#include "platform/database.h"

#include <unordered_map>
#include <vector>

namespace statistics {

class CategoryPositions {
public:
    explicit CategoryPositions(const std::vector<int>& codes) {
        for (size_t i = 0; i < codes.size(); ++i)
            m_positions[codes[i]].push_back(i);
    }

    // Every position whose code equals the group's code in column `column`. A code the list
    // holds twice feeds both rows; a group without a code (NULL) feeds none, as no code
    // equals NULL.
    const std::vector<size_t>& of(const platform::DbQuery& q, int column) const {
        static const std::vector<size_t> none;
        const QVariant code = q.value(column);
        if (code.isNull())
            return none;
        const auto it = m_positions.find(code.toInt());
        return it == m_positions.end() ? none : it->second;
    }

private:
    std::unordered_map<int, std::vector<size_t>> m_positions;
};

} // namespace statistics
