// The manifest SetUp.ini of an exchange archive: numbered sections "1".."k" naming one member
// each by its file stem ("文件名"), then section "all" with "count", "生成时间 " (the key ends in
// a blank) and "date" (yyyy-MM). The reader trusts nothing: the whole manifest is checked
// against the unpacked members before anything is merged.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace exchange {

struct Manifest {
    QStringList names; // member stems, in the order of their numbers
    QString date;      // yyyy-MM
};

// The whole manifest, with section "all".
void writeManifest(const QString& path, const Manifest& manifest, const QDateTime& writtenAt);
// The numbered entries only: the manifest as it stands while the export is under way.
void writeManifestEntries(const QString& path, const Manifest& manifest);

// Reads the manifest in `folder` and checks it against the unpacked `members` (file names):
// "count" a whole number with an entry for each number up to it, "date" of the form
// yyyy-MM, every name usable as a file stem and present as name + ".mdb", "zhtj" only in
// lower case, no name twice. Members it does not name are left alone. Throws ExchangeError on
// the first fault.
Manifest readManifest(const QString& folder, const QStringList& members);

// The member file of `stem` among `members`, matched without regard to letter case.
QString memberFile(const QStringList& members, const QString& fileName);

} // namespace exchange
