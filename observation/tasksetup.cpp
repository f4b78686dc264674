/*
 * Checks the task setup form and turns an accepted form into a registered section with a database
 * file. validateSetup runs its checks in a fixed order and returns the first refusal, so the order
 * decides which message the observer sees. planTask and planTaskOfDays turn a duration into whole
 * days and a TaskWindow, and judge whether the window stays in its start month.
 * registerTaskSection resolves the typed name against the registry, creates the file through
 * createSectionDatabase when needed, points the section connection at it and writes the row and
 * its marks in one transaction. sectionSlotCode maps a slot text to its code in the section's
 * tc_gcsd.
 */
#include "observation/tasksetup.h"

#include "observation/sectionfiles.h"
#include "observation/sectionregistry.h"
#include "platform/filecopy.h"
#include "platform/numericfields.h"
#include "platform/textencoding.h"

#include <QDir>
#include <QFileInfo>

namespace observation {

using platform::DbConnection;
using platform::DbError;
using platform::DbQuery;

namespace {

// Limits below are in GBK bytes of the trimmed text: ten Chinese characters make 20 bytes, the
// most a person's name may take.
qsizetype bytes(const QString& text) {
    return platform::gbkByteLength(text.trimmed());
}

} // namespace

// Blanks around the number are ignored; empty or blank text is not a number.
bool isDecimalNumber(const QString& text) {
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

std::optional<int> wholeNumber(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// "72" gives 3 days. "36", "0", "-24" and "abc" give nothing.
std::optional<int> taskDays(const QString& hours) {
    const std::optional<int> h = wholeNumber(hours);
    if (!h || *h <= 0 || *h % 24 != 0)
        return std::nullopt;
    return *h / 24;
}

// Compares the first seven characters of the two date texts.
bool endsInStartMonth(const TaskWindow& window) {
    return window.endDate.left(7) == window.startDate.left(7);
}

PlannedTask planTask(const QDate& start, int startSlot, const QString& hours) {
    const std::optional<int> days = taskDays(hours);
    // A duration that is not a positive multiple of 24 gives the default plan: verdict
    // NotWholeDays, zero days and an empty window.
    return days ? planTaskOfDays(start, startSlot, *days) : PlannedTask{};
}

PlannedTask planTaskOfDays(const QDate& start, int startSlot, int days) {
    PlannedTask plan;
    if (days <= 0)
        return plan;
    plan.days = days;
    plan.window = taskWindowFor(start, startSlot, days);
    plan.verdict =
        endsInStartMonth(plan.window) ? PlannedTask::Accepted : PlannedTask::IntoNextMonth;
    return plan;
}

std::optional<SetupRefusal> validateSetup(const SetupForm& f, const QDateTime& now) {
    using F = SetupField;
    // Width and channel length are not checked for the coastal type, and may be left empty for the
    // others.
    const bool coastal = f.typeIndex == kCoastalType;
    const QString width = f.width.trimmed();
    const QString channel = f.channelLength.trimmed();
    if (!coastal && !width.isEmpty() && !isDecimalNumber(width))
        return SetupRefusal{F::Width, QStringLiteral("断面宽度请填写数字！")};
    if (!coastal && !channel.isEmpty() && !isDecimalNumber(channel))
        return SetupRefusal{F::ChannelLength, QStringLiteral("断面航道里程请填写数字！")};
    // Only whole-number form is checked here. "30" passes, then is refused below by the plan with
    // the message about multiples of 24 hours.
    if (!wholeNumber(f.hours))
        return SetupRefusal{F::Duration, QStringLiteral("本次观测延续时间必须为24的整数倍")};
    // The length checks come before the emptiness checks, so an overlong field is reported before
    // an empty field elsewhere in the form.
    if (bytes(f.name) > kSectionNameMaxBytes)
        return SetupRefusal{F::Name, kSectionNameTooLong};
    if (bytes(f.unit) > 100)
        return SetupRefusal{F::Unit, QStringLiteral("填报单位名称过长")};
    if (bytes(f.unitHead) > 20)
        return SetupRefusal{F::UnitHead, QStringLiteral("单位负责人名称过长")};
    if (bytes(f.statisticsHead) > 20)
        return SetupRefusal{F::StatisticsHead, QStringLiteral("统计负责人名称过长")};
    if (bytes(f.observer) > 20)
        return SetupRefusal{F::Observer, QStringLiteral("观测人名称过长")};
    if (bytes(f.telephone) > 50)
        return SetupRefusal{F::Telephone, QStringLiteral("联系电话过长")};
    if (f.typeIndex < 0 || f.typeIndex >= kObservationTypes.size())
        return SetupRefusal{F::Type, QStringLiteral("观测类型不能为空")};
    if (f.name.trimmed().isEmpty())
        return SetupRefusal{F::Name, QStringLiteral("观测断面名称不能为空")};
    if (f.unit.trimmed().isEmpty())
        return SetupRefusal{F::Unit, QStringLiteral("填报单位不能为空")};
    if (f.unitHead.trimmed().isEmpty())
        return SetupRefusal{F::UnitHead, QStringLiteral("单位负责人不能为空")};
    if (f.statisticsHead.trimmed().isEmpty())
        return SetupRefusal{F::StatisticsHead, QStringLiteral("统计负责人不能为空")};
    if (f.observer.trimmed().isEmpty())
        return SetupRefusal{F::Observer, QStringLiteral("填报人不能为空")};
    const qsizetype phone = bytes(f.telephone);
    // Pasted text gets past the key filter; the survey window and the header editor refuse it
    // the same way.
    if (phone < 6 || phone > 15 || !platform::isTelephoneText(f.telephone.trimmed()))
        return SetupRefusal{F::Telephone, QStringLiteral("填报电话有问题，请重新检查")};
    if (f.slotIndex < 0)
        return SetupRefusal{F::Slot, QStringLiteral("观测时段不能为空")};
    const QString start = dateText(f.startDate);
    const QString today = dateText(now.date());
    // A start today is refused once its slot index, the starting hour, is past the current hour:
    // at 09:30, slot 9 passes and slot 10 is refused.
    if (start > today || (start == today && f.slotIndex > now.time().hour()))
        return SetupRefusal{F::Slot, QStringLiteral("起始时间日期不能大于当前日期")};
    switch (planTask(f.startDate, f.slotIndex + 1, f.hours).verdict) {
    case PlannedTask::NotWholeDays:
        return SetupRefusal{F::Duration, QStringLiteral("观测的延续时间必须为24小时的整数倍")};
    case PlannedTask::IntoNextMonth:
        return SetupRefusal{F::Duration,
                            QStringLiteral("观测任务不能延续到下个月，请重新填写延续时间")};
    case PlannedTask::Accepted:
        break;
    }
    // Runs on the trimmed name, so blanks typed around the name are not refused here.
    if (const QString fault = sectionNameFault(f.name.trimmed()); !fault.isEmpty())
        return SetupRefusal{F::Name, fault};
    return std::nullopt;
}

QString findSectionFile(const QString& dataPath, const QString& name) {
    // A name with a fault yields empty without touching the folder; isFile also rejects a
    // directory of that name.
    if (!sectionNameFault(name).isEmpty())
        return {};
    const QString file = sectionFile(dataPath, name);
    return QFileInfo(file).isFile() ? file : QString();
}

void createSectionDatabase(DbConnection& registry, const QString& dataPath, const QString& name) {
    const QString target = sectionFile(dataPath, name);
    // An empty file in the place of records kept aside would hide them.
    refuseOverRecordsLeftAside(dataPath, name);
    // Nor may a second file of one section name appear beside one in another letter case.
    QStringList variants = sectionFileVariants(dataPath, name);
    // The exact spelling is removed, so only files in another letter case refuse the creation.
    variants.removeAll(target);
    if (!variants.isEmpty())
        throw DbError(
            QStringLiteral("程序目录中已有文件名与“%1”只差字母大小写的文件“%2”，"
                           "无法建立断面数据库")
                .arg(QFileInfo(target).fileName(), QDir::toNativeSeparators(variants.first())));
    // A false return from the copy is turned into a DbError that names the target file.
    if (!platform::copyDatabaseFile(registry, dataPath + QStringLiteral("Data.dll"), target))
        throw DbError(QStringLiteral("无法建立断面数据库“%1”").arg(target));
}

void registerTaskSection(DbConnection& registry, DbConnection& section, const QString& dataPath,
                         const QString& typed) {
    // One section whatever the letter case: its file is the registered spelling's.
    const QString registered = registeredName(registry, typed);
    // A name the registry already has in another letter case is that section; the registry's
    // spelling then names the file and the row.
    const QString name = registered.isEmpty() ? typed : registered;
    bool exists = false;
    bool initialised = false;
    {
        DbQuery row(registry, QStringLiteral("select dmdm, ifinit from tc_gcdm where gcdm = :0"),
                    {name});
        exists = row.next();
        initialised = exists && row.boolean(QStringLiteral("ifinit"));
    }
    // The copy disconnects the registry, so it comes before the registry's transaction.
    if (!initialised && findSectionFile(dataPath, name).isEmpty())
        createSectionDatabase(registry, dataPath, name);
    pointAtSection(section, dataPath, name);
    platform::DbTransaction transaction(registry);
    // A new row gets max(dmdm) + 1, with iflast cleared until the statement below sets it.
    if (!exists)
        registry.exec(QStringLiteral("insert into tc_gcdm (dmdm,gcdm,iflast,ifinit) "
                                     "values(:0,:1,false,true)"),
                      {nextSectionNumber(registry), name});
    else if (!initialised)
        registry.exec(QStringLiteral("update tc_gcdm set ifinit = true where gcdm = :0"), {name});
    // One statement moves the mark: whatever an earlier, refused save of the same window marked,
    // exactly one row carries it afterwards.
    registry.exec(QStringLiteral("update tc_gcdm set iflast = (gcdm = :0)"), {name});
    transaction.commit();
}

int sectionSlotCode(DbConnection& section, const QString& slotText) {
    // Slots are searched in sddm order, and the first row whose sdfw equals the text gives the
    // code.
    DbQuery timeSlots(section, QStringLiteral(" select * from tc_gcsd order by sddm "));
    if (!timeSlots.locate(QStringLiteral("sdfw"), slotText))
        throw DbError(QStringLiteral("观测时段“%1”不在时段表中").arg(slotText));
    return timeSlots.integer(QStringLiteral("sddm"));
}

} // namespace observation
