#include "observation/sectionname.h"

#include "observation/sectionfiles.h"
#include "platform/filecopy.h"
#include "platform/textencoding.h"

#include <QList>

#include <climits>

namespace observation {

namespace {

// The longest name the system gives a file of a section: the rename's copy while it is written.
const QString kLongestSuffix =
    QStringLiteral(".mdb") + kRenamedCopySuffix + platform::kCopyInProgressSuffix;

// Blanks and characters that show nothing (zero-width space, byte-order mark): a name made of
// them alone looks empty in every list.
bool looksEmpty(const QString& name) {
    for (const QChar c : name)
        if (!c.isSpace() && c.category() != QChar::Other_Format)
            return false;
    return true;
}

} // namespace

bool isSummaryDatabaseName(const QString& name) {
    return name.trimmed().compare(QStringLiteral("zhtj"), Qt::CaseInsensitive) == 0;
}

QString sectionNameFault(const QString& name) {
    if (looksEmpty(name))
        return QStringLiteral("观测断面名称不能为空");
    if (name != name.trimmed())
        return QStringLiteral("观测断面名称前后不能有空格");
    if (platform::gbkByteLength(name) > kSectionNameMaxBytes)
        return kSectionNameTooLong;
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|;");
    for (const QChar c : name)
        if (forbidden.contains(c))
            return QStringLiteral("观测断面名称不能含有 \\ / : * ? \" < > | ; 等字符");
    if (const auto unfit = platform::firstUnfitCharacter(name))
        return QStringLiteral("观测断面名称不能含有") + unfit->kind();
    if (name.contains(QStringLiteral("..")))
        return QStringLiteral("观测断面名称不能含有“..”");
    if (name.startsWith(u'.'))
        return QStringLiteral("观测断面名称不能以“.”开头");
    if (isSummaryDatabaseName(name))
        return kSummaryNameMessage;
    if ((name + kLongestSuffix).toUtf8().size() > NAME_MAX)
        return QStringLiteral("观测断面名称过长，无法用作数据文件名");
    // The exchange manifest names sections in GBK; a character GBK lacks arrives as "?".
    if (const QString c = platform::firstCharacterOutsideGbk(name); !c.isEmpty())
        return QStringLiteral("观测断面名称中的字符“%1”（%2）无法用GBK编码保存，请改用其他字符")
            .arg(c, platform::codePointText(c.toUcs4().value(0)));
    return {};
}

} // namespace observation
