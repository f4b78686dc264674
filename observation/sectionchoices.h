// What the section picker offers and accepts: the initialised sections of the registry, the
// last used one, and the prompt of each of its modes.
#pragma once

#include "platform/database.h"

#include <QString>
#include <QStringList>

namespace observation {

// The picker's modes, kept in its Tag.
enum PickerMode {
    PickStatistics = 1,
    PickMainStreamLengths = 2,
    PickTributaryLengths = 3,
    PickDataBrowser = 4,
    PickAnnexReport = 5,
};

// The prompt the opener puts above the section box; empty for a mode outside 1 to 5.
QString pickerPrompt(int mode);

struct SectionChoices {
    QStringList names; // initialised sections ordered by name
    QString last;      // the one marked last used, empty when none of them is
};

SectionChoices initialisedSections(platform::DbConnection& registry);

// The listed section that the typed text names, trimmed and in any letter case (the registry
// compares names so); empty when it names none. The registry's own spelling is returned, since
// it names the file.
QString chosenSection(const SectionChoices& choices, const QString& typed);

} // namespace observation
