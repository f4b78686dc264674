// The one rule for section names. A section name is the stem of the section's database file
// in the program folder and the registry's gcdm, so the task setup, the rename and the import
// of received sections all accept exactly the same names: what one accepts the others can use.
#pragma once

#include <QString>

namespace observation {

// The setup's byte limit of a section name (GBK bytes, a Chinese character counting two).
constexpr int kSectionNameMaxBytes = 100;

inline const QString kSummaryNameMessage =
    QStringLiteral("“zhtj”是汇总数据库的名称，不能用作观测断面名称，请重新填写");
inline const QString kSectionNameTooLong = QStringLiteral("观测断面名称过长");

// Why the name cannot name a section, empty when it can. The name is taken as it is (callers
// that trim typed text trim first). Refused: an empty name (blanks and invisible characters
// alone count as empty), blanks around it, a name over the byte limit, a character a file name
// may not hold or a semicolon, an unfit character (control characters among them), "..", a
// leading ".", the summary database's stem in any letter case, a name whose files (the database
// with its rollback journal, and the copy a rename builds) the file system cannot hold, and a
// character that GBK cannot write (the exchange manifest could not name the section).
QString sectionNameFault(const QString& name);

// The summary database's stem "zhtj" in any letter case (blanks around it ignored).
bool isSummaryDatabaseName(const QString& name);

} // namespace observation
