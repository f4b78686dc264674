/*
 * Builds a temporary program folder from the shipped files, plus two test aids: a program clock
 * fixed to a settable time, and a database file that refuses writes. Setup that cannot be done
 * stops the test program with qFatal instead of failing a single test.
 */
#include "programfolder.h"

#include "platform/clock.h"

#include <QFile>
#include <QTest>

namespace testing {

QString shippedFile(const QString& name) {
    return QStringLiteral(SEVRINTA_SHIPPED_DIR "/") + name;
}

ProgramFolder::ProgramFolder(bool withShippedFiles) {
    if (!m_dir.isValid())
        qFatal("cannot create a temporary program folder");
    if (withShippedFiles) {
        addShipped(QStringLiteral("Data.dll"));
        addShipped(QStringLiteral("zhtj.mdb"));
    }
}

QString ProgramFolder::path() const {
    return m_dir.path() + u'/';
}

void ProgramFolder::addShipped(const QString& shippedName, const QString& asName) const {
    const QString target = file(asName.isEmpty() ? shippedName : asName);
    if (!QFile::copy(shippedFile(shippedName), target))
        qFatal("cannot copy %s", qPrintable(shippedName));
    // Owner read and write, so the copy can be changed even where the shipped file is read-only.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}

void ProgramFolder::addSection(const QString& name) const {
    addShipped(QStringLiteral("Data.dll"), name + QStringLiteral(".mdb"));
}

void ProgramFolder::touch(const QString& name) const {
    QFile f(file(name));
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot create %s", qPrintable(name));
}

FixedClock::FixedClock(const QDateTime& at) : m_at(at) {
    // The lambda reads m_at through this at each call, so set() takes effect at once; the
    // destructor hands the clock an empty function before m_at goes away.
    platform::setClock([this] { return m_at; });
}

FixedClock::~FixedClock() {
    platform::setClock({});
}

bool refuseWrites(const QString& databaseFile) {
    QFile f(databaseFile);
    return f.open(QIODevice::ReadWrite) && f.seek(18) && f.write("\x03", 1) == 1;
}

} // namespace testing
