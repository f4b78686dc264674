// The length classes of one set of tc_cbcd (1 main stream, 2 tributary), as the length-class
// editor changes them: a class is addressed by its set and its code, every change is one
// statement, and the typed texts reach it as parameters.
#pragma once

#include "platform/database.h"

#include <QList>
#include <QString>

namespace observation {

struct LengthClassRow {
    int cddm = 0;
    QString cdfw;
    double cdstd = 0;
};

inline const QString kDeleteLengthClassQuestion = QStringLiteral("是否确定要删除");
inline const QString kFactorNotNumber = QStringLiteral("标准船舶系数必须是数字");

// The caption of the editor in mode 1 or 2; empty for another mode.
QString lengthClassCaption(int tag);

// The classes of the set, in the order the database returns them.
QList<LengthClassRow> lengthClasses(platform::DbConnection& section, int set);
// The largest code of the set plus one; 1 for an empty set.
int nextLengthCode(platform::DbConnection& section, int set);

// Why the typed factor cannot be stored, empty when it can: the factor column holds numbers
// only. The range text may be anything, empty included.
QString lengthClassRefusal(const QString& factor);

// Why the typed range text cannot be stored, empty when it can: the entry panel shows a set's
// classes by their range texts, so no other class of the set (another code than `ownCode`;
// -1 for a new class) may have the same text.
QString rangeTextRefusal(platform::DbConnection& section, int set, const QString& range,
                         int ownCode);

// Inserts a class with the next code and returns that code.
int addLengthClass(platform::DbConnection& section, int set, const QString& range,
                   const QString& factor);
void modifyLengthClass(platform::DbConnection& section, int set, int cddm, const QString& range,
                       const QString& factor);
void deleteLengthClass(platform::DbConnection& section, int set, int cddm);

} // namespace observation
