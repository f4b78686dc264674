#include "observation/databrowser.h"

#include "observation/recordstore.h"
#include "observation/sectioninfo.h"
#include "platform/desktop.h"
#include "platform/spreadsheet.h"

#include <QHash>
#include <QSqlRecord>

namespace observation {

using platform::DbConnection;
using platform::DbQuery;

QStringList taskYears(DbConnection& section) {
    QStringList years;
    DbQuery q(section, QStringLiteral(" select distinct mid(StartDate,1,4) from t_gcdatetime "));
    while (q.next())
        years.append(q.text(0));
    return years;
}

SectionSets sectionSets(DbConnection& section) {
    const std::optional<SectionInfo> info = readSectionInfo(section);
    return info ? SectionSets{info->cdlx, info->cxlx} : SectionSets{};
}

QString taskSearchPattern(const TaskSearch& search) {
    if (!search.byMonth) {
        const QString year = search.year.trimmed();
        return year.isEmpty() ? QString() : year + u'%';
    }
    const QString year = search.monthYear.trimmed();
    const QString month = search.month.trimmed();
    if (year.isEmpty() || month.isEmpty())
        return {};
    return year + u'-' + month + u'%';
}

QList<BrowserTask> findTasks(DbConnection& section, const QString& pattern) {
    QList<BrowserTask> tasks;
    DbQuery q(section,
              QStringLiteral("select t.StartDate, s.sdfw, t.tjDate*24 as TjHour, t.StartTime, "
                             "t.EndDate, t.Endtime from t_gcdatetime t left join tc_gcsd s on "
                             "t.StartTime = s.sddm where t.StartDate like :0 order by t.StartDate"),
              {pattern});
    while (q.next())
        tasks.append({q.text(0), q.text(1), q.integer(2), q.integer(3), q.text(4), q.integer(5)});
    return tasks;
}

void deleteTask(DbConnection& section, const BrowserTask& task) {
    platform::DbTransaction transaction(section);
    section.exec(QStringLiteral("delete from t_qvclgcb where ") +
                 taskWindowCondition(task.window()));
    section.exec(QStringLiteral("delete from t_gcdatetime where StartDate = :0 and StartTime = :1"),
                 {task.startDate, task.startTime});
    transaction.commit();
}

QList<BrowserRecord> taskRecords(DbConnection& section, const TaskWindow& task,
                                 const SectionSets& sets) {
    static const char* const fields[kBrowserRecordColumns] = {
        "gcdm", "Gcrq", "sdfw", "hxmc", "cxmc", "cdfw", "lrr", "weather", "wind", "gcff", "hlbh"};
    QList<BrowserRecord> records;
    DbQuery q(section);
    q.raw().setForwardOnly(true);
    q.open(recordGridSelect(
               taskWindowCondition(task, QStringLiteral("q.gcrq"), QStringLiteral("q.sddm"))) +
               QStringLiteral(" order by q.sn desc"),
           {sets.cdlx, sets.cxlx});
    const QSqlRecord shape = q.raw().record();
    int positions[kBrowserRecordColumns];
    for (int i = 0; i < kBrowserRecordColumns; ++i)
        positions[i] = shape.indexOf(QString::fromLatin1(fields[i]));
    const int snPosition = shape.indexOf(QStringLiteral("sn"));
    // A task's records repeat a few texts thousands of times: one shared copy of each keeps
    // a large grid small.
    QHash<QString, QString> shared;
    while (q.next()) {
        BrowserRecord record;
        record.sn = q.integer(snPosition);
        for (int i = 0; i < kBrowserRecordColumns; ++i) {
            const QString text = q.text(positions[i]);
            auto found = shared.constFind(text);
            if (found == shared.constEnd())
                found = shared.insert(text, text);
            record.cells[i] = found.value();
        }
        records.append(std::move(record));
    }
    return records;
}

QString exportRecords(const QList<BrowserRecord>& records, const QString& path,
                      const std::function<void(int sheetRow)>& progress) {
    try {
        platform::Workbook book = platform::Workbook::createEmpty();
        for (int column = 0; column < kBrowserRecordColumns; ++column)
            book.setCell(1, column + 1, kBrowserRecordTitles[column]);
        int row = 1;
        for (const BrowserRecord& record : records) {
            ++row;
            for (int column = 0; column < kBrowserRecordColumns; ++column) {
                const QString& text = record.cells[column];
                bool number = false;
                const int route = column == kBrowserRouteColumn ? text.toInt(&number) : 0;
                book.setCell(row, column + 1, number ? QVariant(route) : QVariant(text));
            }
            if (progress)
                progress(row);
        }
        book.setColumnWidth(10);
        book.saveAs(path);
    } catch (const platform::SpreadsheetError&) {
        return kExportCreateFailed;
    }
    return platform::openSavedFile(QStringLiteral("观测数据"), path);
}

} // namespace observation
