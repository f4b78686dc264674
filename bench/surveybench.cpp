// Times the survey tables 综合报表5—6 of one year with 3,000 survey rows, all on one sheet (the
// other gets none): reading the rows, inserting the sheet's rows above its footer, writing the
// cells and saving the workbook. Target: under 2 s in all. Last line: the verdict.
#include "busysection.h"
#include "platform/database.h"
#include "reports/surveytables.h"
#include "verdict.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

const int kRows = 3000;
const QString kYear = QStringLiteral("2025");

void copyShipped(const QString& name, const QString& folder) {
    QFile::copy(QStringLiteral(SEVRINTA_SHIPPED_DIR "/") + name, folder + name);
    QFile::setPermissions(folder + name, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    copyShipped(QStringLiteral("zhtj.mdb"), folder);
    copyShipped(reports::kSurveyTemplate, folder);

    platform::DbConnection zhtj(QStringLiteral("bench survey"));
    zhtj.pointAt(folder + QStringLiteral("zhtj.mdb"));
    {
        platform::DbTransaction transaction(zhtj);
        for (int i = 0; i < kRows; ++i)
            zhtj.exec(
                QStringLiteral("insert into jtzhtj (nf, tbdw, jgdm, lxsyh, lxsnh, lxsnhsjys, "
                               "jxsyh, jxsnh, jxsnhsjys, gcrysl, gcjlsbsl, njftrje, ifhs, "
                               "ifYS) values (:0, :1, :2, 1, 2, 3, 4, 5, 6, 7.5, 8, 12.5, 0, "
                               "1)"),
                {kYear, QStringLiteral("交通管理部门%1").arg(i), QString::number(320000 + i)});
        zhtj.exec(QStringLiteral("insert into t_PrintInfo (id, Lrdw, dwfzr, tjfzr, lrr, lxdh) "
                                 "values (1, '测试单位', '甲', '乙', '丙', '0571-1234567')"));
        transaction.commit();
    }

    QElapsedTimer timer;
    timer.start();
    const QString file = reports::writeSurveyTables(zhtj, kYear, folder, folder);
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("workbook: %s, %.1f MB\n", qPrintable(file), QFile(file).size() / 1e6);
    bench::Verdict verdict;
    std::printf("target: survey tables of %d rows of one year under 2 s; %.2f s: %s\n", kRows,
                seconds, verdict.target("survey tables under 2 s", seconds < 2.0));
    return verdict.finish();
}
