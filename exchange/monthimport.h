// The import of an exchange archive: unpack into the working folder, check the manifest and
// every received database, then merge entry by entry into the local databases. Each entry is
// merged in one transaction, wholly or not at all; entries merged before a stop stay merged.
#pragma once

#include "exchange/exchangecontext.h"

#include <functional>

namespace exchange {

inline const QString kFaultyArchiveMessage =
    QStringLiteral("您所选的压缩包有误，无法完成数据导入!");
inline const QString kImportDoneMessage = QStringLiteral("导入数据完毕，请查看");

QString appendQuestion(const QString& name, const QString& date);

enum class ImportEnd {
    Finished, // every entry reached; the caller shows the closing message
    Faulty,   // the archive, its manifest or a received database was refused; nothing merged
    Overlap,  // an appended task overlaps a local one; later entries untouched
    Failed,   // a database or file error, shown already
};

struct ImportProgress {
    std::function<void(int maximum)> started;
    std::function<void(int position)> advanced;
};

// Runs the whole import and shows its own messages (not the closing one).
ImportEnd runImport(ExchangeContext& context, const QString& archivePath,
                    const ImportProgress& progress = {});

} // namespace exchange
