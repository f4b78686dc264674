// The report workbooks of the report dialog: names, date checks and the replacing save.
#include "reports/reportoutput.h"

#include "platform/filefailure.h"
#include "platform/spreadsheeterror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

namespace reports {

QString templateName(MonthReport report) {
    return report == MonthReport::Annex ? QStringLiteral("Print1.xlsx")
                                        : QStringLiteral("PrintHZ.xlsx");
}

QString outputName(MonthReport report, const QString& reportMonth) {
    return reportMonth + (report == MonthReport::Annex ? QStringLiteral("报表制度附表1—6.xlsx")
                                                       : QStringLiteral("综合报表1—3.xlsx"));
}

QString reportYear(const QString& text) {
    bool ok = false;
    const int year = text.trimmed().toInt(&ok);
    return ok && year >= 2000 && year <= 3000 ? QString::number(year) : QString();
}

void saveReplacing(platform::Workbook& book, const QString& path) {
    const QFileInfo target(path);
    const QString temporary = target.absolutePath() + QStringLiteral("/.~") + target.fileName() +
                              QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
    QFile::remove(temporary);
    try {
        book.saveAs(temporary);
    } catch (const platform::SpreadsheetError& e) {
        QFile::remove(temporary);
        // The user hears of the file they chose, never of the hidden one beside it.
        throw platform::SpreadsheetError(QString(e.text()).replace(
            QDir::toNativeSeparators(temporary), QDir::toNativeSeparators(path)));
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
    // rename() puts the new file in place in one step, replacing an existing one.
    if (std::rename(QFile::encodeName(temporary).constData(),
                    QFile::encodeName(path).constData()) != 0) {
        const int error = errno;
        QFile::remove(temporary);
        throw platform::SpreadsheetError(
            platform::fileFailureText(QStringLiteral("无法保存工作簿"), path, error));
    }
}

} // namespace reports
