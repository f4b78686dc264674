/*
 * Reads the template database's views in creation order and replaces every view of a received file
 * with them. The drops and the new views are made inside one transaction, and each new view is
 * read once with a false condition so that its references to tables and columns get resolved. A
 * view the received tables cannot serve becomes an ExchangeError naming the file and that view.
 */
#include "exchange/receivedviews.h"

#include "exchange/exchangecontext.h"

#include <QFileInfo>

namespace exchange {

QList<ViewDefinition> templateViews(platform::DbConnection& templateDatabase) {
    platform::DbQuery q(templateDatabase, QStringLiteral("select name, sql from sqlite_schema "
                                                         "where type = 'view' order by rowid"));
    QList<ViewDefinition> views;
    while (q.next())
        views.append({q.text(0), q.text(1)});
    return views;
}

void adoptTemplateViews(platform::DbConnection& received, const QList<ViewDefinition>& views) {
    const QString file = QFileInfo(received.file()).fileName();
    platform::DbTransaction transaction(received);
    QStringList brought;
    platform::DbQuery q(received,
                        QStringLiteral("select name from sqlite_schema where type = 'view'"));
    while (q.next())
        brought.append(q.text(0));
    // Every name is read before the first drop, so the schema is not changed while the query is
    // still walking it.
    for (const QString& name : brought)
        received.exec(QStringLiteral("drop view ") + platform::quotedSqlName(name));
    for (const ViewDefinition& view : views) {
        try {
            received.exec(view.sql);
            // A view is checked against the tables only when it is read.
            platform::DbQuery(
                received,
                QStringLiteral("select * from %1 where 0").arg(platform::quotedSqlName(view.name)));
        } catch (const platform::DbError&) {
            // The throw leaves before the commit below, so none of the drops or new views is
            // committed.
            throw ExchangeError(QStringLiteral("收到的数据文件“%1”不能使用：数据表不能用于查询 %2")
                                    .arg(file, view.name));
        }
    }
    transaction.commit();
}

} // namespace exchange
