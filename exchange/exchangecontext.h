// What the export and the import work with: the main window's four connections, the program
// folder, the working folder, the archive password and the operator of the log rows.
#pragma once

#include "platform/archive.h"
#include "platform/database.h"

#include <functional>
#include <stdexcept>

namespace exchange {

struct ExchangeContext {
    platform::DbConnection& section;  // ADOConn
    platform::DbConnection& registry; // AdoConnDatadll
    platform::DbConnection& summary;  // ADOConnZHTJ
    platform::DbConnection& exchange; // adoyyyymm
    QString dataPath;                 // program folder, trailing '/'
    QString workFolder;               // working folder, trailing '/'
    QString password;                 // archive password
    QString operatorName;             // macName
    platform::ExtractLimits limits{};
    // Called between the steps of a long export or import, where the window may repaint; it
    // must not take input.
    std::function<void()> step{};
    void stepDone() const {
        if (step)
            step();
    }
};

// A refusal of the exchange itself (not a database or archive fault), with its message.
class ExchangeError : public std::runtime_error {
public:
    explicit ExchangeError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString text() const { return QString::fromUtf8(what()); }
};

inline const QString kSummaryStem = QStringLiteral("zhtj");
inline const QString kSummaryFile = QStringLiteral("zhtj.mdb");
inline const QString kManifestFile = QStringLiteral("SetUp.ini");

} // namespace exchange
