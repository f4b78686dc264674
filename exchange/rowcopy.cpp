// Rows and index entries written straight into their b-trees go through imposters: tables
// declared in this connection only, over the b-tree of an existing table or index, through
// SQLite's SQLITE_TESTCTRL_IMPOSTER (the way SQLite's own bulk-update extension writes
// indexes). An imposter has no indexes of its own, so a row written to it touches that one
// b-tree, and it never enters the file's schema. Its columns are declared as the b-tree's
// records are made: the table's columns with their types, or the index's key columns with
// their types, collations and orders, then the rowid.
#include "exchange/rowcopy.h"

#include "platform/database.h"

#include <memory>
#include <optional>
#include <sqlite3.h>
#include <unordered_map>

namespace exchange {

namespace {

// Runs one INSERT ... SELECT for each stretch, preparing each form of condition once.
class StretchedInsert {
public:
    // `statementFor` makes the statement for a condition, which is empty for every row.
    StretchedInsert(const CopyConnection& db,
                    std::function<QString(const QString& condition)> statementFor)
        : m_db(db), m_statementFor(std::move(statementFor)) {}

    // Returns the stretches that held rows.
    QList<RecordStretch> run(const QList<RecordStretch>& stretches) {
        QList<RecordStretch> held;
        for (const RecordStretch& stretch : stretches) {
            std::unique_ptr<CopyStatement>& statement = m_statements[stretch.condition];
            if (statement) {
                statement->rebind(stretch.values);
            } else {
                statement = std::make_unique<CopyStatement>(m_db, m_statementFor(stretch.condition),
                                                            stretch.values);
            }
            statement->next();
            if (sqlite3_changes64(m_db.handle()) > 0)
                held.append(stretch);
        }
        return held;
    }

private:
    const CopyConnection& m_db;
    std::function<QString(const QString&)> m_statementFor;
    std::unordered_map<QString, std::unique_ptr<CopyStatement>> m_statements;
};

bool hasRowid(const CopyConnection& db, const QString& table) {
    sqlite3_stmt* probe = nullptr;
    const QByteArray sql =
        QStringLiteral("select rowid from src.%1").arg(platform::quotedSqlName(table)).toUtf8();
    const bool has =
        sqlite3_prepare_v2(db.handle(), sql.constData(), -1, &probe, nullptr) == SQLITE_OK;
    sqlite3_finalize(probe);
    return has;
}

struct Column {
    QString name;
    QString type;       // as an imposter declares it: the affinity the table gives
    bool isKey = false; // the table's INTEGER PRIMARY KEY, the rowid itself
};

struct IndexKey {
    int column; // in the table's columns
    QString collation;
    bool descending;
};

struct Index {
    QString name;
    QList<IndexKey> keys;
};

struct TableShape {
    QList<Column> columns;
    QList<Index> indexes;
};

// The table's columns and indexes where imposters can write them: a table with rowids and
// stored columns only, whose every index is made by CREATE INDEX on plain columns of the whole
// table.
std::optional<TableShape> shapeOf(const CopyConnection& db, const QString& table) {
    if (!hasRowid(db, table))
        return std::nullopt;
    TableShape shape;
    int keyColumns = 0;
    CopyStatement columns(
        db, QStringLiteral("select name, type, pk, hidden from pragma_table_xinfo(:0, 'src')"),
        {table});
    while (columns.next()) {
        if (columns.integer(3) != 0)
            return std::nullopt;
        const QString type = columns.text(1);
        // ANY of a STRICT table keeps a value as it comes, as a column without a type does.
        shape.columns.append(
            {columns.text(0),
             type.compare(QStringLiteral("any"), Qt::CaseInsensitive) == 0 ? QString() : type,
             columns.integer(2) > 0});
        if (columns.integer(2) > 0)
            ++keyColumns;
    }
    // A primary key that is not the rowid has an index of its own, refused below, so a key
    // column left here is the rowid.
    if (keyColumns > 1)
        return std::nullopt;
    CopyStatement indexes(
        db, QStringLiteral("select name, origin, partial from pragma_index_list(:0, 'src')"),
        {table});
    while (indexes.next()) {
        if (indexes.text(1) != QLatin1String("c") || indexes.integer(2) != 0)
            return std::nullopt;
        Index index{indexes.text(0), {}};
        CopyStatement keys(db,
                           QStringLiteral("select cid, coll, desc from pragma_index_xinfo(:0, "
                                          "'src') where key order by seqno"),
                           {index.name});
        while (keys.next()) {
            if (keys.integer(0) < 0)
                return std::nullopt; // an expression
            index.keys.append({int(keys.integer(0)), keys.text(1), keys.integer(2) != 0});
        }
        shape.indexes.append(index);
    }
    return shape;
}

qint64 rootPage(const CopyConnection& db, const QString& name) {
    return db.number(QStringLiteral("select rootpage from main.sqlite_master where name = :0"),
                     {name});
}

// Declares `name` over the b-tree at `page`. A library built without the test controls
// refuses the name, which is reserved for SQLite's own tables.
bool declareImposter(const CopyConnection& db, const QString& name, qint64 page,
                     const QString& definition) {
    sqlite3_test_control(SQLITE_TESTCTRL_IMPOSTER, db.handle(), "main", 1, int(page));
    const QByteArray sql = QStringLiteral("create table %1 %2")
                               .arg(platform::quotedSqlName(name), definition)
                               .toUtf8();
    const int rc = sqlite3_exec(db.handle(), sql.constData(), nullptr, nullptr, nullptr);
    sqlite3_test_control(SQLITE_TESTCTRL_IMPOSTER, db.handle(), "main", 0, 0);
    return rc == SQLITE_OK;
}

// Forgets every imposter: the connection reads its schema from the file again.
void dropImposters(const CopyConnection& db) {
    sqlite3_test_control(SQLITE_TESTCTRL_IMPOSTER, db.handle(), "main", 0, 1);
}

// " where `condition`", or nothing for an empty condition.
QString whereClause(const QString& condition) {
    return condition.isEmpty() ? QString() : QStringLiteral(" where ") + condition;
}

QString typed(const QString& name, const QString& type) {
    return type.isEmpty() ? name : name + u' ' + type;
}

QString tableDefinition(const TableShape& shape) {
    QStringList columns;
    for (qsizetype i = 0; i < shape.columns.size(); ++i) {
        const Column& c = shape.columns[i];
        columns.append(c.isKey ? QStringLiteral("c%1 integer primary key").arg(i)
                               : typed(QStringLiteral("c%1").arg(i), c.type));
    }
    return u'(' + columns.join(QStringLiteral(", ")) + u')';
}

QString indexDefinition(const TableShape& shape, const Index& index) {
    QStringList columns, key;
    for (qsizetype i = 0; i < index.keys.size(); ++i) {
        const IndexKey& k = index.keys[i];
        const QString name = QStringLiteral("k%1").arg(i);
        columns.append(typed(name, shape.columns[k.column].type) + QStringLiteral(" collate ") +
                       platform::quotedSqlName(k.collation));
        key.append(k.descending ? name + QStringLiteral(" desc") : name);
    }
    columns.append(QStringLiteral("r integer"));
    key.append(QStringLiteral("r"));
    return u'(' + columns.join(QStringLiteral(", ")) + QStringLiteral(", primary key (") +
           key.join(QStringLiteral(", ")) + QStringLiteral(")) without rowid");
}

// The index's columns as a select list and as the order of its entries, a column of the table
// named by `nameOf`.
std::pair<QString, QString> indexOrder(const Index& index,
                                       const std::function<QString(int)>& nameOf) {
    QStringList columns, order;
    for (const IndexKey& k : index.keys) {
        const QString name = nameOf(k.column);
        columns.append(name);
        order.append(name + QStringLiteral(" collate ") + platform::quotedSqlName(k.collation) +
                     (k.descending ? QStringLiteral(" desc") : QString()));
    }
    columns.append(QStringLiteral("rowid"));
    order.append(QStringLiteral("rowid"));
    return {columns.join(QStringLiteral(", ")), order.join(QStringLiteral(", "))};
}

} // namespace

void copyRows(const CopyConnection& db, const QString& table,
              const QList<RecordStretch>& stretches) {
    QStringList columns =
        db.texts(QStringLiteral("select name from pragma_table_info(:0, 'src')"), {table});
    for (QString& c : columns)
        c = platform::quotedSqlName(c);
    if (hasRowid(db, table))
        columns.prepend(QStringLiteral("rowid"));
    const QString copy =
        QStringLiteral("insert into main.%1 (%2) select %2 from src.%1")
            .arg(platform::quotedSqlName(table), columns.join(QStringLiteral(", ")));
    StretchedInsert(db, [&](const QString& condition) {
        return copy + whereClause(condition);
    }).run(stretches);
}

void copyRowsInIndexOrder(const CopyConnection& db, const QString& table,
                          const QString& stretchColumn, const QList<RecordStretch>& stretches) {
    const std::optional<TableShape> shape = shapeOf(db, table);
    const QString rows = QStringLiteral("sqlite_copy_rows");
    if (!shape || !declareImposter(db, rows, rootPage(db, table), tableDefinition(*shape))) {
        copyRows(db, table, stretches);
        return;
    }
    QStringList targets, sources;
    for (qsizetype i = 0; i < shape->columns.size(); ++i) {
        targets.append(QStringLiteral("c%1").arg(i));
        sources.append(platform::quotedSqlName(shape->columns[i].name));
    }
    const QString source = platform::quotedSqlName(table);
    const QString copy = QStringLiteral("insert into main.%1 (%2) select %3 from src.%4")
                             .arg(rows, targets.join(QStringLiteral(", ")),
                                  sources.join(QStringLiteral(", ")), source);
    // The rows of a stretch in the order of their rowids: each lands at the end of the table,
    // its pages filled as a compaction fills them. The indexes need only the stretches that
    // held records: in a busy year most are empty.
    const QList<RecordStretch> held =
        StretchedInsert(db, [&](const QString& condition) {
            return condition.isEmpty()
                       ? copy
                       : copy + QStringLiteral(" where rowid in (select rowid from src.%1 where "
                                               "%2)")
                                    .arg(source, condition);
        }).run(stretches);
    for (qsizetype i = 0; i < shape->indexes.size(); ++i) {
        const Index& index = shape->indexes[i];
        const QString entries = QStringLiteral("sqlite_copy_index%1").arg(i);
        if (!declareImposter(db, entries, rootPage(db, index.name), indexDefinition(*shape, index)))
            db.fail();
        const bool inOrder = shape->columns[index.keys.first().column].name.compare(
                                 stretchColumn, Qt::CaseInsensitive) == 0;
        if (inOrder) {
            // Each stretch is a range of the section's own index: read in its order, written
            // at the end of the new one.
            const auto [columns, order] = indexOrder(index, [&](int column) {
                return platform::quotedSqlName(shape->columns[column].name);
            });
            const QString fill = QStringLiteral("insert into main.%1 select %2 from src.%3")
                                     .arg(entries, columns, source);
            StretchedInsert(db, [&](const QString& condition) {
                return fill + whereClause(condition) + QStringLiteral(" order by ") + order;
            }).run(held);
        } else {
            // In the records' order: an index such as the observers' gets long runs of one
            // value, each written at the end of its run, which costs less than sorting.
            const QString columns = indexOrder(index, [](int column) {
                                        return QStringLiteral("c%1").arg(column);
                                    }).first;
            db.run(QStringLiteral("insert into main.%1 select %2 from main.%3")
                       .arg(entries, columns, rows));
        }
    }
    dropImposters(db);
}

} // namespace exchange
