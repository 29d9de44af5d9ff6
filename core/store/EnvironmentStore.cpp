/*
 * Keeps named environments as rows of one table in an SQLite file and puts a built-in one, made in
 * code and not stored, in front of them. Add, Change and Delete refuse the built-in name before
 * the file is opened; then, in one callback of RunOnDatabase, they read the rows, compare names in
 * C++ and write by rowid or append. Add and Change also check the inputs first and bring the table
 * up to date just before writing. Reading is lenient: a row with bad values is still returned,
 * with the first thing wrong in `problem`.
 */
#include "core/store/EnvironmentStore.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <cmath>

#include "core/environment/EnvironmentRules.h"
#include "core/environment/EnvironmentTable.h"
#include "core/environment/Temperature.h"
#include "core/store/StoreDatabase.h"

namespace quarn {
namespace {

// Makes an SQL identifier of a table or column name, which cannot be bound as a value. Quotes
// inside the name are not doubled, so it must hold none.
QString Quoted(const char* name) { return QLatin1Char('"') + QString::fromUtf8(name) + QLatin1Char('"'); }

QString Text(const std::string& text) { return QString::fromStdString(text); }

StoreStatus Refusal(StoreFault fault, const QString& reason) { return {false, fault, reason}; }

// Made anew on each call, so a caller may alter or move from its copy. Both flags are set:
// readOnly as for a protected row, builtIn to tell it from one.
StoredEnvironment Standard() {
    StoredEnvironment standard;
    standard.inputs = StandardEnvironmentInputs();
    standard.inputs.Notes =
        "Built into QUARN: the evaluative environment every result was computed in before environments could be "
        "chosen. It cannot be changed or deleted.";
    standard.readOnly = true;
    standard.builtIn = true;
    return standard;
}

// Guards the reserved name in Find, Add, Change and Delete, so that none of them needs the
// database to deal with it.
bool IsStandardName(const QString& name) { return SameEnvironmentName(name.toStdString(), kStandardEnvironmentName); }

// Names compare after trimming, lower-cased by Qt (right for every script).
bool SameName(const QString& a, const QString& b) { return a.trimmed().toLower() == b.trimmed().toLower(); }

// Lets a database without the table count as one with no environments instead of a failed read.
// `exists` is set only when the result is ok.
StoreStatus TableExists(QSqlDatabase& db, const SqlFailure& failure, bool& exists) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"))) {
        return failure(query.lastError());
    }
    query.addBindValue(QString::fromUtf8(kEnvironmentTable));
    // A count gives one row even when it is 0, so a missing row is an error too.
    if (!query.exec() || !query.next()) return failure(query.lastError());
    exists = query.value(0).toInt() > 0;
    return {};
}

// Tells three cases apart: a number; nothing stored (NULL or blank text), which gives nullopt with
// notNumber false; and text that is no number, which gives nullopt with notNumber true. SQLite
// lets a column hold text whatever its declared type, so " 12.5 " is read as 12.5, while "abc"
// sets notNumber.
std::optional<double> NumberOf(const QVariant& value, bool& notNumber) {
    notNumber = false;
    if (value.isNull()) return std::nullopt;
    bool ok = false;
    const double number =
        value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
    // Blank text fails the conversion as well, so it has to be caught before `ok` is looked at.
    if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty()) return std::nullopt;
    if (!ok) {
        notNumber = true;
        return std::nullopt;
    }
    return number;
}

// One stored row, by column name; a column the table lacks is the Standard's.
StoredEnvironment RowOf(const QSqlQuery& query) {
    const QSqlRecord record = query.record();
    StoredEnvironment row;
    row.inputs = StandardEnvironmentInputs();
    row.inputs.EnvName = query.value(record.indexOf(QString::fromUtf8(kEnvNameField))).toString().toStdString();
    const int notes = record.indexOf(QString::fromUtf8(kNotesField));
    row.inputs.Notes = notes < 0 ? std::string() : query.value(notes).toString().toStdString();
    // The half-life rule: a table from before it, or an empty cell, is "Q10".
    const int rule = record.indexOf(QString::fromUtf8(kHalfLifeRuleField));
    const std::string ruleText = rule < 0 ? std::string() : query.value(rule).toString().trimmed().toStdString();
    if (const auto named = HalfLifeTemperatureRuleFromName(ruleText)) {
        row.inputs.HalfLifeRule = *named;
    } else if (!ruleText.empty()) {
        // The inputs keep the Standard's rule here; `problem` is what tells the caller that the
        // stored one was not understood.
        row.problem =
            std::string("The stored ") + kHalfLifeRuleField + " \"" + ruleText + "\" is none of Q10, REACH and None.";
    }
    const int readOnly = record.indexOf(QString::fromUtf8(kReadOnlyField));
    // A table without the column has no protected rows.
    row.readOnly = readOnly >= 0 && query.value(readOnly).toInt() != 0;
    for (const EnvironmentParameter& p : EnvironmentParameters()) {
        const int column = record.indexOf(QString::fromUtf8(p.name));
        if (column < 0) continue;
        bool notNumber = false;
        const std::optional<double> number = NumberOf(query.value(column), notNumber);
        // The limit is checked before the cast, since converting a double outside the range of
        // float is undefined. A stored 1e39 therefore ends in the last branch as a problem, and
        // the inputs keep the Standard's value for that parameter.
        if (number && std::fabs(*number) <= 3.4028234663852886e+38) {
            SetParameterValue(row.inputs, p, static_cast<float>(*number));
        } else if (!number && !notNumber && p.optionalValue) {
            // An empty cell of an optional parameter is a value in its own right: it replaces the
            // Standard's number with "none".
            SetParameterValue(row.inputs, p, std::nullopt);
        } else if (row.problem.empty()) {
            row.problem =
                std::string("The stored value of ") + p.name +
                (number || notNumber ? " is not a number a single-precision value can hold." : " is missing.");
        }
    }
    // After an earlier problem the inputs hold some of the Standard's values, so a check would
    // judge a mixture that is not what the row stores.
    if (row.problem.empty()) {
        if (const auto broken = CheckEnvironment(row.inputs)) row.problem = broken->message;
    }
    return row;
}

// Appends the rows in storage order, without clearing `rows`; a missing table gives ok and no
// rows. With `rowIds`, entry i is the rowid of rows[i], which Change and Delete use to reach
// exactly the row they matched.
StoreStatus ReadAll(QSqlDatabase& db, const SqlFailure& failure, std::vector<StoredEnvironment>& rows,
                    std::vector<qint64>* rowIds = nullptr) {
    bool exists = false;
    if (StoreStatus status = TableExists(db, failure, exists); !status.ok || !exists) return status;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT *, rowid FROM %1 ORDER BY rowid").arg(Quoted(kEnvironmentTable)))) {
        return failure(query.lastError());
    }
    while (query.next()) {
        rows.push_back(RowOf(query));
        // The query asks for rowid after *, so it is the last column however many the table has.
        if (rowIds) rowIds->push_back(query.value(query.record().count() - 1).toLongLong());
    }
    // next() returns false both at the end and on an error; without this test a broken read would
    // pass for a shorter table.
    if (query.lastError().isValid()) return failure(query.lastError());
    return {};
}

// Creates the table, or adds the columns an older one lacks.
StoreStatus EnsureTable(QSqlDatabase& db, const SqlFailure& failure) {
    bool exists = false;
    if (StoreStatus status = TableExists(db, failure, exists); !status.ok) return status;
    QSqlQuery query(db);
    if (!exists) {
        QStringList columns{Quoted(kEnvNameField) + QStringLiteral(" TEXT NOT NULL"),
                            Quoted(kNotesField) + QStringLiteral(" TEXT"),
                            Quoted(kReadOnlyField) + QStringLiteral(" INTEGER NOT NULL DEFAULT 0"),
                            Quoted(kHalfLifeRuleField) + QStringLiteral(" TEXT")};
        for (const EnvironmentParameter& p : EnvironmentParameters())
            columns << Quoted(p.name) + QStringLiteral(" REAL");
        if (!query.exec(QStringLiteral("CREATE TABLE %1 (%2)")
                            .arg(Quoted(kEnvironmentTable), columns.join(QLatin1String(", "))))) {
            return failure(query.lastError());
        }
        return {};
    }
    // Reads no rows; the query is run for its column names.
    if (!query.exec(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(Quoted(kEnvironmentTable)))) {
        return failure(query.lastError());
    }
    const QSqlRecord present = query.record();
    QStringList add;
    if (present.indexOf(QString::fromUtf8(kNotesField)) < 0) add << Quoted(kNotesField) + QStringLiteral(" TEXT");
    if (present.indexOf(QString::fromUtf8(kHalfLifeRuleField)) < 0) {
        add << Quoted(kHalfLifeRuleField) + QStringLiteral(" TEXT");
    }
    if (present.indexOf(QString::fromUtf8(kReadOnlyField)) < 0) {
        // SQLite adds a NOT NULL column only with a default other than NULL. Rows already in the
        // table get 0, so they stay changeable.
        add << Quoted(kReadOnlyField) + QStringLiteral(" INTEGER NOT NULL DEFAULT 0");
    }
    for (const EnvironmentParameter& p : EnvironmentParameters()) {
        if (present.indexOf(QString::fromUtf8(p.name)) < 0) add << Quoted(p.name) + QStringLiteral(" REAL");
    }
    // Closes the SELECT so that it is not still open on the table that is about to be altered.
    query.finish();
    for (const QString& column : add) {
        QSqlQuery alter(db);
        if (!alter.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(Quoted(kEnvironmentTable), column))) {
            return failure(alter.lastError());
        }
    }
    return {};
}

// Writes every column of `inputs`: a new row, or over the row `rowId`.
StoreStatus WriteRow(QSqlDatabase& db, const SqlFailure& failure, const EnvironmentInputs& inputs, bool readOnly,
                     std::optional<qint64> rowId) {
    // `names` and `values` run in step: entry i of one belongs to entry i of the other, and the
    // placeholders are bound by position. A column added to one list must be added to the other at
    // the same place.
    QStringList names{Quoted(kEnvNameField), Quoted(kNotesField), Quoted(kReadOnlyField), Quoted(kHalfLifeRuleField)};
    QVariantList values{QString::fromStdString(TrimmedEnvironmentName(inputs.EnvName)), Text(inputs.Notes),
                        readOnly ? 1 : 0, Text(std::string(HalfLifeTemperatureRuleName(inputs.HalfLifeRule)))};
    for (const EnvironmentParameter& p : EnvironmentParameters()) {
        names << Quoted(p.name);
        // An absent value is bound as NULL, which also clears an old number when a row is
        // overwritten. A float widens to double exactly, so RowOf's cast gives back the same
        // float.
        const std::optional<float> value = ParameterValue(inputs, p);
        values << (value ? QVariant(static_cast<double>(*value)) : QVariant(QMetaType::fromType<double>()));
    }
    QString sql;
    if (rowId) {
        QStringList assignments;
        for (const QString& name : names) assignments << name + QStringLiteral(" = ?");
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                  .arg(Quoted(kEnvironmentTable), assignments.join(QLatin1String(", ")));
    } else {
        QStringList marks;
        for (qsizetype i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(Quoted(kEnvironmentTable), names.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
    }
    QSqlQuery query(db);
    if (!query.prepare(sql)) return failure(query.lastError());
    for (const QVariant& value : values) query.addBindValue(value);
    // Bound last, because the WHERE placeholder comes after all the assignments.
    if (rowId) query.addBindValue(*rowId);
    if (!query.exec()) return failure(query.lastError());
    return {};
}

// Gives nullopt when the inputs pass, otherwise the refusal to return. Add and Change call it
// before opening the database, so inputs that break a rule are refused whatever state the file is
// in.
std::optional<StoreStatus> BrokenRule(const EnvironmentInputs& inputs) {
    if (const auto problem = CheckEnvironment(inputs)) {
        return Refusal(StoreFault::WriteFailed,
                       QStringLiteral("The environment was not saved: %1").arg(Text(problem->message)));
    }
    return std::nullopt;
}

StoreStatus ReadOnlyRefusal(const QString& name) {
    return Refusal(StoreFault::ReadOnly,
                   QStringLiteral("The environment \"%1\" is read-only: it cannot be changed or deleted. Make a "
                                  "copy with a name of its own instead.")
                       .arg(name));
}

// Has the same fault as BrokenRule, so the two are told apart by the reason alone.
StoreStatus NameTaken(const QString& name) {
    return Refusal(StoreFault::WriteFailed,
                   QStringLiteral("An environment named \"%1\" already exists; choose another name.").arg(name));
}

}  // namespace

EnvironmentStore::EnvironmentStore(QString databasePath, int busyTimeoutMs, StoreAccess access)
    : path_(std::move(databasePath)), busyTimeoutMs_(busyTimeoutMs), access_(access) {}

// The built-in environment goes in before the database is opened, so it is listed even when the
// read fails. Rows are gathered apart and added only when all were read: a read that breaks off
// halfway shows none of them.
StoreStatus EnvironmentStore::List(std::vector<StoredEnvironment>& environments) const {
    environments.clear();
    environments.push_back(Standard());
    return RunOnDatabase(path_, busyTimeoutMs_, access_, false,
                         [&](QSqlDatabase& db, const SqlFailure& failure) -> StoreStatus {
                             std::vector<StoredEnvironment> rows;
                             StoreStatus status = ReadAll(db, failure, rows);
                             if (status.ok) environments.insert(environments.end(), rows.begin(), rows.end());
                             return status;
                         });
}

// Takes the first match in the order of List(). An empty `environment` means "not stored" only if
// the status allows it; after a failed read the name may well be there.
StoreStatus EnvironmentStore::Find(const QString& name, std::optional<StoredEnvironment>& environment) const {
    environment.reset();
    if (IsStandardName(name)) {
        environment = Standard();
        return {};
    }
    std::vector<StoredEnvironment> all;
    StoreStatus status = List(all);
    for (StoredEnvironment& e : all) {
        if (SameName(Text(e.inputs.EnvName), name)) {
            environment = std::move(e);
            break;
        }
    }
    return status;
}

// The name is compared and stored trimmed, so " Lake " is refused when "lake" exists. `readOnly`
// is stored with the row, and Change and Delete then refuse it.
StoreStatus EnvironmentStore::Add(const EnvironmentInputs& inputs, bool readOnly) {
    if (const auto broken = BrokenRule(inputs)) return *broken;
    const QString name = QString::fromStdString(TrimmedEnvironmentName(inputs.EnvName));
    if (IsStandardName(name)) return NameTaken(name);
    return RunOnDatabase(path_, busyTimeoutMs_, access_, true,
                         [&](QSqlDatabase& db, const SqlFailure& failure) -> StoreStatus {
                             std::vector<StoredEnvironment> rows;
                             if (StoreStatus status = ReadAll(db, failure, rows); !status.ok) return status;
                             for (const StoredEnvironment& row : rows) {
                                 if (SameName(Text(row.inputs.EnvName), name)) return NameTaken(name);
                             }
                             // Comes after the name check, so a refused name neither creates the
                             // table nor adds columns to it.
                             if (StoreStatus status = EnsureTable(db, failure); !status.ok) return status;
                             return WriteRow(db, failure, inputs, readOnly, std::nullopt);
                         });
}

// Finds the row by its old name and writes every column over it, the name included, so the row
// keeps its rowid and its place in the list. A row that RowOf marked with a problem can be
// repaired this way, since `problem` is not looked at.
StoreStatus EnvironmentStore::Change(const QString& name, const EnvironmentInputs& inputs) {
    if (IsStandardName(name)) return ReadOnlyRefusal(QString::fromUtf8(kStandardEnvironmentName));
    if (const auto broken = BrokenRule(inputs)) return *broken;
    const QString newName = QString::fromStdString(TrimmedEnvironmentName(inputs.EnvName));
    if (IsStandardName(newName)) return NameTaken(newName);
    return RunOnDatabase(
        path_, busyTimeoutMs_, access_, true, [&](QSqlDatabase& db, const SqlFailure& failure) -> StoreStatus {
            std::vector<StoredEnvironment> rows;
            std::vector<qint64> rowIds;
            if (StoreStatus status = ReadAll(db, failure, rows, &rowIds); !status.ok) return status;
            std::optional<std::size_t> found;
            for (std::size_t i = 0; i < rows.size(); ++i) {
                // Should several rows share the name, the first is taken, the same one Find
                // returns.
                if (SameName(Text(rows[i].inputs.EnvName), name) && !found) found = i;
            }
            if (!found) {
                // Reuses the chemical store's fault for a missing row; the reason speaks of the
                // environment.
                return Refusal(StoreFault::NoSuchChemical,
                               QStringLiteral("The environment \"%1\" is no longer in the database; nothing was "
                                              "changed.")
                                   .arg(name));
            }
            if (rows[*found].readOnly) return ReadOnlyRefusal(Text(rows[*found].inputs.EnvName));
            for (std::size_t i = 0; i < rows.size(); ++i) {
                // The row itself is passed over, so that "lake" can be renamed to "Lake".
                if (i != *found && SameName(Text(rows[i].inputs.EnvName), newName)) return NameTaken(newName);
            }
            if (StoreStatus status = EnsureTable(db, failure); !status.ok) return status;
            // Writing false takes no protection away, because read-only rows were turned back
            // above.
            return WriteRow(db, failure, inputs, false, rowIds[*found]);
        });
}

// Removes the first row of that name and stops there; when no row or no table is found, the result
// is still ok. The match is made here and the row deleted by rowid, so that names compare as they
// do in Find and Change.
StoreStatus EnvironmentStore::Delete(const QString& name) {
    if (IsStandardName(name)) return ReadOnlyRefusal(QString::fromUtf8(kStandardEnvironmentName));
    return RunOnDatabase(
        path_, busyTimeoutMs_, access_, true, [&](QSqlDatabase& db, const SqlFailure& failure) -> StoreStatus {
            std::vector<StoredEnvironment> rows;
            std::vector<qint64> rowIds;
            if (StoreStatus status = ReadAll(db, failure, rows, &rowIds); !status.ok) return status;
            for (std::size_t i = 0; i < rows.size(); ++i) {
                if (!SameName(Text(rows[i].inputs.EnvName), name)) continue;
                if (rows[i].readOnly) return ReadOnlyRefusal(Text(rows[i].inputs.EnvName));
                QSqlQuery query(db);
                if (!query.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(Quoted(kEnvironmentTable)))) {
                    return failure(query.lastError());
                }
                query.addBindValue(rowIds[i]);
                if (!query.exec()) return failure(query.lastError());
                return {};
            }
            return {};
        });
}

}  // namespace quarn
