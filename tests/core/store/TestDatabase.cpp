/*
 * Gives the store tests a way to prepare and inspect files without going through the store.
 * ExecSql and QueryRows hand their work to WithDatabase, which opens a short-lived SQLite
 * connection, runs the work and unregisters the connection again, so no lock outlasts a call.
 * FileBytes and WriteFile bypass SQLite and deal in raw bytes, for content that is no database and
 * for exact comparisons before and after.
 */
#include "tests/core/store/TestDatabase.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace quarn::test {

// Tests cut single columns out of this text by literal replacement, so the spacing and the quotes
// around each column are part of what they depend on.
const char* const kCreateChemicalsSql =
    "CREATE TABLE \"Chemicals\" (\"ChemName\" TEXT, \"ChemType\" REAL, \"MolMass\" REAL, "
    "\"DataTempC\" REAL, \"WatSol_g\" REAL, \"VapPress\" REAL, \"LogKow\" REAL, \"MeltPtC\" REAL, "
    "\"K_Air_Water\" REAL, \"K_Soil_Water (L/kg)\" REAL, \"K_Sed_Water (L/kg)\" REAL, "
    "\"K_SusSed_Water (L/kg)\" REAL, \"K_Fish_Water (L/kg)\" REAL, \"K_Aerosol_Water\" REAL, "
    "\"K_Water_Air\" REAL, \"K_Soil_Air\" REAL, \"K_Sed_Air\" REAL, \"K_SusSed_Air\" REAL, "
    "\"K_Fish_Air\" REAL, \"K_Aerosol_Air\" REAL, \"HL_h Air\" REAL, \"HL_h Water\" REAL, "
    "\"HL_h Soil\" REAL, \"HL_h Sed\" REAL)";

namespace {

// Runs `work` on a connection of its own, removed afterwards.
template <typename Work>
void WithDatabase(const QString& path, Work work) {
  const QString name = QStringLiteral("test_raw");
  {
    // The handle lives in an inner block so that it is gone when removeDatabase runs below; Qt
    // warns about a connection still in use otherwise.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    // On failure this returns from WithDatabase alone: the work is not run, and the caller carries
    // on with the test marked as failed.
    ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
    work(db);
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
}

}  // namespace

void ExecSql(const QString& path, const QStringList& statements) {
  WithDatabase(path, [&](QSqlDatabase& db) {
    for (const QString& statement : statements) {
      QSqlQuery query(db);
      EXPECT_TRUE(query.exec(statement))
          << statement.toStdString() << ": " << query.lastError().text().toStdString();
    }
  });
}

std::vector<QVariantList> QueryRows(const QString& path, const QString& sql) {
  std::vector<QVariantList> rows;
  WithDatabase(path, [&](QSqlDatabase& db) {
    QSqlQuery query(db);
    EXPECT_TRUE(query.exec(sql)) << sql.toStdString() << ": "
                                 << query.lastError().text().toStdString();
    while (query.next()) {
      QVariantList row;
      for (int i = 0; i < query.record().count(); ++i) row << query.value(i);
      rows.push_back(row);
    }
  });
  return rows;
}

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  // An unreadable file and an empty one give the same result, so a caller who must tell them apart
  // has to check for existence separately.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

}  // namespace quarn::test
