/*
 * Fills the section picker from the registry's tc_gcdm and maps the text typed into its box back
 * to a listed name. pickerPrompt gives the label for each picker mode.
 */
#include "observation/sectionchoices.h"

namespace observation {

QString pickerPrompt(int mode) {
    switch (mode) {
    case PickStatistics:
        return QStringLiteral("选择要统计的断面：");
    case PickMainStreamLengths:
    case PickTributaryLengths:
        return QStringLiteral("选择要进行设置的断面：");
    case PickDataBrowser:
        return QStringLiteral("选择要浏览的观测断面：");
    case PickAnnexReport:
        return QStringLiteral("选择要生成报表的断面：");
    default:
        return QString();
    }
}

SectionChoices initialisedSections(platform::DbConnection& registry) {
    SectionChoices choices;
    platform::DbQuery q(registry, QStringLiteral("select gcdm, iflast from tc_gcdm "
                                                 "where ifinit = true order by gcdm"));
    while (q.next()) {
        choices.names.append(q.text(0));
        // If several rows are marked, the last one in name order wins, because each overwrites the
        // one before.
        if (q.boolean(1))
            choices.last = q.text(0);
    }
    return choices;
}

QString chosenSection(const SectionChoices& choices, const QString& typed) {
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return QString();
    for (const QString& listed : choices.names) {
        // Typing "abc" matches a listed "ABC" and returns "ABC". The first match in name order is
        // taken.
        if (listed.compare(name, Qt::CaseInsensitive) == 0)
            return listed;
    }
    return QString();
}

} // namespace observation
