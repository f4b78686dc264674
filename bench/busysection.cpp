// Busy-section generator. Writes through the SQLite API in one transaction with one prepared
// insert, so a million records take seconds.
#include "busysection.h"

#include <QDate>
#include <QFile>
#include <random>
#include <sqlite3.h>
#include <stdexcept>
#include <sys/resource.h>

namespace bench {

namespace {
// Steps expect SQLITE_DONE and everything else SQLITE_OK; any other code throws with SQLite's
// message for this handle.
void check(int rc, sqlite3* db, int expected = SQLITE_OK) {
    if (rc != expected)
        throw std::runtime_error(sqlite3_errmsg(db));
}

void run(sqlite3* db, const char* sql) {
    check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db);
}
} // namespace

BusySection buildBusySection(const QString& templateFile, const QString& file, int year,
                             int perDay) {
    // QFile::copy does not overwrite an existing file, so the old one is removed first.
    QFile::remove(file);
    if (!QFile::copy(templateFile, file))
        throw std::runtime_error("cannot copy the template");
    // Gives the owner read and write on the copy, whatever the template's permissions, so the
    // read-write open below can write to it.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);

    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE the file must already exist, which the copy above ensures.
    check(sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db);
    BusySection out{file, 0};
    // On any throw the handle is closed and the error passed on to the caller.
    try {
        // All inserts run in one transaction, committed once at the end.
        run(db, "begin");
        run(db, "insert into t_yhxx (id, Hldmmc, Dmmc, Lrdw, cxlx, cdlx) values "
                "(1, '干流船舶流量观测', '繁忙断面', '测试单位', 1, 1)");
        sqlite3_stmt* task = nullptr;
        // ?1 is used twice, so each task starts and ends on the same day, from slot 1 to slot 24.
        check(sqlite3_prepare_v2(db,
                                 "insert into t_gcdatetime (gctable, StartDate, StartTime, "
                                 "EndDate, EndTime, tjDate) values ('t_qvclgcb', ?1, 1, ?1, 24, 1)",
                                 -1, &task, nullptr),
              db);
        sqlite3_stmt* record = nullptr;
        check(sqlite3_prepare_v2(db,
                                 "insert into t_qvclgcb (gcdm, gcrq, sddm, hxmc, cxdm, cddm, lrr, "
                                 "weather, wind, gcff, hlbh) values ('繁忙断面', ?1, ?2, ?3, ?4, "
                                 "?5, '观测员', '晴', '3级', '目测', 1)",
                                 -1, &record, nullptr),
              db);
        const int types[] = {11, 12, 13, 14, 15, 21, 22, 23, 31};
        const char* directions[] = {"上水", "下水"};
        // The fixed seed makes every build produce the same records.
        std::mt19937 random(20250101);
        // With perDay 3000, a day holds between 2700 and 3300 records.
        std::uniform_int_distribution<int> spread(-perDay / 10, perDay / 10);
        for (QDate day(year, 1, 1); day.year() == year; day = day.addDays(1)) {
            const QByteArray date = day.toString("yyyy-MM-dd").toUtf8();
            sqlite3_bind_text(task, 1, date.constData(), -1, SQLITE_TRANSIENT);
            check(sqlite3_step(task), db, SQLITE_DONE);
            sqlite3_reset(task);
            // Records are written in saving order: slot by slot through the day.
            const int count = perDay + spread(random);
            for (int i = 0; i < count; ++i) {
                const unsigned r = random();
                sqlite3_bind_text(record, 1, date.constData(), -1, SQLITE_TRANSIENT);
                // Spreads the day's records evenly and in ascending order over slots 1 to 24; with
                // count 3000, i 0 to 124 get slot 1, i 125 gets slot 2, and i 2999 gets slot 24.
                sqlite3_bind_int(record, 2, 1 + i * 24 / count);
                // Bit 0 of r picks the direction, the bits above it the ship type, and bits 8 and
                // up the length class 1 to 5.
                sqlite3_bind_text(record, 3, directions[r & 1], -1, SQLITE_STATIC);
                sqlite3_bind_int(record, 4, types[(r >> 1) % 9]);
                sqlite3_bind_int(record, 5, 1 + int((r >> 8) % 5));
                check(sqlite3_step(record), db, SQLITE_DONE);
                sqlite3_reset(record);
                ++out.records;
            }
        }
        sqlite3_finalize(task);
        sqlite3_finalize(record);
        run(db, "commit");
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
    return out;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // For example, 153600 kilobytes gives 150 MB.
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}

} // namespace bench
