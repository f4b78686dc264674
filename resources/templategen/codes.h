// The ship types, length classes and time slots that the report forms list, read from the
// SQL that builds the shipped code tables, so the forms and the code tables always agree.
#pragma once

#include <string>
#include <vector>

namespace templategen {

struct Code {
    int code;
    std::string text;
    std::string group; // the set (cdlx) of a length class, the group (leftcxdm) of a ship type
};

struct Codes {
    std::vector<Code> shipTypes;     // tc_cx in code order
    std::vector<Code> lengthClasses; // tc_cbcd in code order
    // The length classes of one set (1 main stream, 2 tributary, 3 coastal).
    std::vector<Code> lengthSet(int set) const;
    // The ship types of the given codes.
    std::vector<Code> types(const std::vector<int>& codes) const;
};

// Throws std::runtime_error when the file lacks either table's rows.
Codes readCodes(const std::string& dataSql);

// "00~01" … "23~24", as the slot table holds them.
std::string slotText(int slot);

} // namespace templategen
