// The reporting-unit header t_PrintInfo: reading, checking and storing its row.
#include "reports/printinfo.h"

#include "platform/numericfields.h"
#include "platform/textencoding.h"

namespace reports {

using platform::gbkByteLength;

std::optional<PrintInfo> readPrintInfo(platform::DbConnection& db) {
    // Only the first row is read; its columns are taken by name.
    platform::DbQuery q(db, QStringLiteral("select * from t_Printinfo "));
    if (!q.next())
        return std::nullopt;
    return PrintInfo{q.text(QStringLiteral("Lrdw")), q.text(QStringLiteral("dwfzr")),
                     q.text(QStringLiteral("tjfzr")), q.text(QStringLiteral("lrr")),
                     q.text(QStringLiteral("lxdh"))};
}

PrintInfo trimmed(const PrintInfo& v) {
    return {v.Lrdw.trimmed(), v.dwfzr.trimmed(), v.tjfzr.trimmed(), v.lrr.trimmed(),
            v.lxdh.trimmed()};
}

std::optional<PrintInfoFault> checkPrintInfo(const PrintInfo& values) {
    // The rules are in field order, so the first failing field is reported and its index i is the
    // field number 0 to 3. Lengths count GBK bytes, so a limit of 20 allows ten Chinese
    // characters.
    const PrintInfo v = trimmed(values);
    struct Rule {
        const QString& text;
        qsizetype limit;
        const char16_t* empty;
        const char16_t* tooLong;
    };
    const Rule rules[] = {{v.Lrdw, 100, u"填报单位不能为空", u"填报单位名称太长"},
                          {v.dwfzr, 20, u"单位负责人不能为空", u"单位负责人太长"},
                          {v.tjfzr, 20, u"统计负责人不能为空", u"统计负责人太长"},
                          {v.lrr, 20, u"填报人不能为空", u"填报人太长"}};
    for (int i = 0; i < 4; ++i) {
        const qsizetype bytes = gbkByteLength(rules[i].text);
        // A value that is only spaces trims to nothing and counts as empty.
        if (bytes == 0)
            return PrintInfoFault{i, QString::fromUtf16(rules[i].empty)};
        if (bytes > rules[i].limit)
            return PrintInfoFault{i, QString::fromUtf16(rules[i].tooLong)};
    }
    // Pasted text passes the key filter; it is checked here.
    const qsizetype phone = gbkByteLength(v.lxdh);
    // The telephone must take 6 to 15 bytes and pass isTelephoneText. For example, "12345" fails
    // as too short.
    if (phone < 6 || phone > 15 || !platform::isTelephoneText(v.lxdh))
        return PrintInfoFault{4, QStringLiteral("填报电话有问题，请重新检查")};
    return std::nullopt;
}

void storePrintInfo(platform::DbConnection& db, const PrintInfo& values) {
    const PrintInfo v = trimmed(values);
    // The existing row is read only to choose between insert and update.
    if (!readPrintInfo(db)) {
        db.exec(QStringLiteral("Insert into t_Printinfo (id,Lrdw,dwfzr,tjfzr,lrr,lxdh) "
                               "values(:0,:1,:2,:3,:4,:5) "),
                {1, v.Lrdw, v.dwfzr, v.tjfzr, v.lrr, v.lxdh});
        return;
    }
    // The update has no where clause, so it rewrites every row of the table.
    db.exec(QStringLiteral("update t_Printinfo set  Lrdw=:0,dwfzr=:1,tjfzr=:2,lrr=:3,lxdh=:4 "),
            {v.Lrdw, v.dwfzr, v.tjfzr, v.lrr, v.lxdh});
}

} // namespace reports
