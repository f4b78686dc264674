// The ship types, length classes and time slots that the report forms list, read from the
// SQL that builds the shipped code tables.
#include "codes.h"

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace templategen {

namespace {

// The value rows of "INSERT INTO <table> ... ;": (code, 'text', number, 'group' or group).
std::vector<Code> rowsOf(const std::string& sql, const std::string& table) {
    // The trailing space keeps a longer table name that begins with the same text from matching.
    const std::size_t start = sql.find("INSERT INTO " + table + " ");
    if (start == std::string::npos)
        throw std::runtime_error("no rows of " + table);
    // The block ends at the first semicolon after the statement; without one, npos makes substr
    // run to the end of the text.
    const std::string block = sql.substr(start, sql.find(';', start) - start);
    // Each row yields its code, its quoted text and its group, quoted or bare; the numeric third
    // value is skipped. Texts containing a quote do not match.
    static const std::regex row(R"(\(\s*(\d+)\s*,\s*'([^']*)'\s*,\s*[\d.]+\s*,\s*'?(\d+)'?\s*\))");
    std::vector<Code> codes;
    for (auto it = std::sregex_iterator(block.begin(), block.end(), row);
         it != std::sregex_iterator(); ++it)
        codes.push_back({std::stoi((*it)[1]), (*it)[2], (*it)[3]});
    if (codes.empty())
        throw std::runtime_error("no rows of " + table);
    return codes;
}

} // namespace

Codes readCodes(const std::string& dataSql) {
    std::ifstream in(dataSql);
    if (!in)
        throw std::runtime_error("cannot read " + dataSql);
    std::stringstream text;
    text << in.rdbuf();
    // Both tables are parsed from the same file text.
    return {rowsOf(text.str(), "tc_cx"), rowsOf(text.str(), "tc_cbcd")};
}

std::vector<Code> Codes::lengthSet(int set) const {
    std::vector<Code> list;
    // The set number is compared as text, so set 3 matches the group "3".
    for (const Code& c : lengthClasses)
        if (c.group == std::to_string(set))
            list.push_back(c);
    // Every form that uses a set places exactly five classes, so any other count throws.
    if (list.size() != 5)
        throw std::runtime_error("a length-class set needs five classes");
    return list;
}

std::vector<Code> Codes::types(const std::vector<int>& codes) const {
    std::vector<Code> list;
    // The result follows the order of the requested codes, not the table's. A code that appears
    // twice in the table adds an extra entry and trips the size check.
    for (int code : codes)
        for (const Code& c : shipTypes)
            if (c.code == code)
                list.push_back(c);
    if (list.size() != codes.size())
        throw std::runtime_error("a ship type of the forms is missing");
    return list;
}

std::string slotText(int slot) {
    char text[32];
    // Slot 1 gives "00~01" and slot 24 gives "23~24".
    std::snprintf(text, sizeof text, "%02d~%02d", slot - 1, slot);
    return text;
}

} // namespace templategen
