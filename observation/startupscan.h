// The start-up check of the program folder and the section registry, run once when the main
// window is first shown. Each step runs on its own: a change the registry refuses (a Data.dll
// that cannot be written) keeps none of the later steps from running and is told once, at the
// end, together with every other change that could not be made. The registry is written only
// where a row needs it, so a registry that cannot be written but needs nothing starts without
// a word.
#pragma once

#include "platform/database.h"

#include <QString>
#include <QStringList>

namespace observation {

// The changes of the start-up that could not be made, each cause said once.
class StartupFailures {
public:
    void add(const QString& what, const platform::DbError& error);
    bool isEmpty() const { return m_what.isEmpty(); }
    QString text() const;

private:
    QStringList m_what;
    QStringList m_causes;
};

// In order: settles what an interrupted rename or deletion left (and tells what it left where),
// registers new section files, names files whose names differ only in letter case, gives NULL marks
// their values, asks about rows whose file is missing (never about a section whose records sit in a
// file left aside) and repairs the last-used mark. Notices and questions go through the prompt
// service; the changes of the registry that could not be made are returned.
StartupFailures checkProgramFolder(platform::DbConnection& registry, const QString& dataPath);

} // namespace observation
