// Shared pieces of the forms: ship-type column heads and the row-insertion macros.
#include "sheets.h"

#include <stdexcept>

namespace templategen {

namespace {

// The names of the entry panel's three ship-type groups.
std::string groupName(const std::string& group) {
    // Any group code other than "1" or "2", including an empty one, falls into 其他船舶.
    if (group == "1")
        return "营运船舶";
    if (group == "2")
        return "非营运船舶";
    return "其他船舶";
}

} // namespace

void shipTypeHeads(Form& s, int first, int top, int bottom, const std::vector<Code>& types) {
    std::size_t i = 0;
    // Types are taken as runs of neighbouring entries with the same group, so a group that comes
    // back after another one gets a second head. For example, groups 1,1,2 with first=5 put group
    // 1's name over E:F in `top`, with its types below, and the third type alone in G from `top`
    // to `bottom`.
    while (i < types.size()) {
        std::size_t end = i;
        while (end + 1 < types.size() && types[end + 1].group == types[i].group)
            ++end;
        const int from = first + int(i), to = first + int(end);
        if (from == to) {
            s.merge(at(col(from), top) + ":" + at(col(from), bottom), types[i].text, s.f.head);
        } else {
            s.merge(at(col(from), top) + ":" + at(col(to), top), groupName(types[i].group),
                    s.f.head);
            for (std::size_t k = i; k <= end; ++k) {
                const std::string c = col(first + int(k));
                s.merge(at(c, top + 1) + ":" + at(c, bottom), types[k].text, s.f.head);
            }
        }
        i = end + 1;
    }
}

void defineMacro(lxw_workbook* book, const Form& s, const std::string& name, int row) {
    // The absolute row reference makes the name cover the whole row: row 12 gives
    // ='<sheet>'!$12:$12.
    const std::string r = "$" + std::to_string(row);
    check(workbook_define_name(book, name.c_str(), ("=" + s.quoted() + "!" + r + ":" + r).c_str()),
          name);
}

} // namespace templategen
