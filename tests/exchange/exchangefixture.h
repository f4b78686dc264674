// An installation for the exchange tests: its own program folder and working folder, the four
// connections of the main window, and helpers that put sections, tasks and records in place.
#pragma once

#include "exchange/exchangecontext.h"
#include "exchange/monthexport.h"
#include "programfolder.h"

#include <QDate>
#include <QMap>
#include <QTemporaryDir>

namespace testing {

inline const QString kExchangePassword = QStringLiteral("qv2007hz");

class Station {
public:
    Station();

    exchange::ExchangeContext context();
    // Prepares the working folder and exports, as the export window does.
    exchange::ExportEnd exportMonth(const exchange::ExportChoice& choice, const QString& archive,
                                    const QString& password = kExchangePassword);
    QString path() const { return folder.path(); }
    QString workFolder() const { return work.path() + QStringLiteral("/QvTemp/"); }

    // A section database copied from the template, registered with ifinit and given its
    // section information.
    void addSection(const QString& name, const QString& unit = QStringLiteral("某某海事局"));
    // A task of whole days starting on `start` in `slot`; with `fill`, one record in every slot
    // of its window.
    void addTask(const QString& section, const QDate& start, int slot, int days, bool fill = true);
    void addRecords(const QString& section, const QString& date, int slot, int count = 1,
                    int cxdm = 11);
    void addSurveyRow(const QString& year, const QString& unit, double sections, bool ifYS);

    // Every row of a select, columns joined by '|', in the order of the select.
    QStringList rows(const QString& file, const QString& sql);
    int count(const QString& file, const QString& sql);
    // Every file below the program folder with its bytes.
    QMap<QString, QByteArray> snapshot() const;

    ProgramFolder folder;
    QTemporaryDir work;
    platform::DbConnection section{QStringLiteral("ADOConn")};
    platform::DbConnection registry{QStringLiteral("AdoConnDatadll")};
    platform::DbConnection summary{QStringLiteral("ADOConnZHTJ")};
    platform::DbConnection exchange{QStringLiteral("adoyyyymm")};
};

} // namespace testing
