// Times the survey tables 综合报表5—6 of one year with 3,000 survey rows, all on one sheet (the
// other gets none): reading the rows, inserting the sheet's rows above its footer, writing the
// cells and saving the workbook. Every row passes the survey window's checks first, as a typed
// row must. Target: under 2 s in all. Last line: the verdict.
#include "busysection.h"
#include "platform/database.h"
#include "reports/surveyrow.h"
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

// A local administration's row: each part no more than its whole, whole numbers of observers
// and devices, funds with a decimal part.
reports::SurveyForm surveyForm(int i) {
    using F = reports::SurveyField;
    reports::SurveyForm form;
    form[F::nf] = kYear;
    form[F::tbdw] = QStringLiteral("交通管理部门%1").arg(i);
    form[F::jgdm] = QString::number(320000 + i);
    const QList<std::pair<F, QString>> counts = {
        {F::lxsyh, "1"},  {F::lxsnh, "5"},    {F::lxsnhsjys, "3"},
        {F::jxsyh, "4"},  {F::jxsnh, "6"},    {F::jxsnhsjys, "2"},
        {F::gcrysl, "7"}, {F::gcjlsbsl, "8"}, {F::njftrje, "12.5"}};
    for (const auto& [field, text] : counts)
        form[field] = text;
    form[F::dwfzr] = QStringLiteral("甲");
    form[F::tjfzr] = QStringLiteral("乙");
    form[F::tbr] = QStringLiteral("丙");
    form[F::lxdh] = QStringLiteral("0571-1234567");
    return form;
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
        for (int i = 0; i < kRows; ++i) {
            // Rows as the survey window would store them, after its own checks.
            const reports::SurveyForm form = surveyForm(i);
            if (const auto refusal = reports::checkSurveyForm(form, reports::SurveyKind::Local)) {
                std::printf("bench row %d refused: %s\n", i, qPrintable(refusal->message));
                return 2;
            }
            const reports::SurveyRow row = reports::surveyRowOf(form, reports::SurveyKind::Local);
            QVariantList values(row.values.begin(), row.values.end());
            values << row.ifhs << row.ifYS;
            zhtj.exec(QStringLiteral("insert into jtzhtj (nf, tbdw, jgdm, lxsyh, lxsnh, lxsnhsjys, "
                                     "jxsyh, jxsnh, jxsnhsjys, gcrysl, gcjlsbsl, njftrje, dwfzr, "
                                     "tjfzr, tbr, lxdh, ifhs, ifYS) values (:0, :1, :2, :3, :4, "
                                     ":5, :6, :7, :8, :9, :10, :11, :12, :13, :14, :15, :16, :17)"),
                      values);
        }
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
