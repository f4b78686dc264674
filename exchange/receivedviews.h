// The views of a received section file. A section that is new here is copied in whole and
// becomes a database of this installation, whose statistics read its records through its
// views; the program owns those: every view the file brought is replaced by the views of the
// template database "Data.dll", from which every section here was made.
#pragma once

#include "platform/database.h"

#include <QList>
#include <QString>

namespace exchange {

struct ViewDefinition {
    QString name;
    QString sql; // the CREATE VIEW statement
};

// The views of the template database, in the order they were made.
QList<ViewDefinition> templateViews(platform::DbConnection& templateDatabase);

// Drops every view of the received file open on `received` and makes `views` in their place;
// throws ExchangeError naming the file when its tables cannot serve them.
void adoptTemplateViews(platform::DbConnection& received, const QList<ViewDefinition>& views);

} // namespace exchange
