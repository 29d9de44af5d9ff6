// Plain SQL access to database files for the store tests, written without the
// store's own code so that the tests check the store against SQLite itself.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace quarn::test {

// The table as the program ships it, written out column by column.
extern const char* const kCreateChemicalsSql;

// Runs each statement on the file (created when missing); fails the test on an
// error.
void ExecSql(const QString& path, const QStringList& statements);

// Every row of a query on the file, each row's values in column order.
std::vector<QVariantList> QueryRows(const QString& path, const QString& sql);

// The file's bytes (empty when it cannot be read).
QByteArray FileBytes(const QString& path);

// Writes `bytes` to a new file.
void WriteFile(const QString& path, const QByteArray& bytes);

}  // namespace quarn::test
