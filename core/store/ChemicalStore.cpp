#include "core/store/ChemicalStore.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <bitset>
#include <string_view>
#include <utility>

#include "core/store/Locations.h"
#include "core/store/StoreDatabase.h"

namespace quarn {

namespace {

enum class Access { Read, Write, Create };

// SQLite primary result codes (the driver reports extended codes, whose low
// byte is the primary code).
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteReadOnly = 8;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADatabase = 26;
// A journal left by a program that stopped mid-write must be played back, and
// the file is open for reading only.
constexpr int kSqliteReadOnlyRollback = kSqliteReadOnly | (3 << 8);

QString Quoted(std::string_view column) {
    // No column name holds a double quote, but quote it correctly anyway.
    QString name = QString::fromUtf8(column.data(), static_cast<qsizetype>(column.size()));
    name.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

const QString& TableName() {
    static const QString name = Quoted(kChemicalTable);
    return name;
}

const QString& AllColumnsList() {
    static const QString list = [] {
        QStringList quoted;
        for (const std::string_view column : kChemicalColumns) quoted << Quoted(column);
        return quoted.join(QLatin1String(", "));
    }();
    return list;
}

StoreStatus Failure(StoreFault fault, const QString& path, const QString& detail = {}) {
    QString reason;
    switch (fault) {
        case StoreFault::None:
            return {};
        case StoreFault::FileNotFound:
            reason = QStringLiteral("The chemical database file %1 was not found.").arg(path);
            break;
        case StoreFault::NotADatabase:
            reason = QStringLiteral("The file %1 is not a chemical database").arg(path);
            reason += detail.isEmpty() ? QStringLiteral(".") : QStringLiteral(" (%1).").arg(detail);
            break;
        case StoreFault::ReadOnly:
            reason = QStringLiteral("The chemical database file %1 is read-only.").arg(path);
            break;
        case StoreFault::InUse:
            reason = QStringLiteral("The chemical database file %1 is in use by another program; try again.").arg(path);
            break;
        case StoreFault::Damaged:
            reason = QStringLiteral("The chemical database file %1 is damaged.").arg(path);
            break;
        case StoreFault::ReadFailed:
            reason = QStringLiteral("The chemical database file %1 could not be read").arg(path);
            reason += detail.isEmpty() ? QStringLiteral(".") : QStringLiteral(" (%1).").arg(detail);
            break;
        case StoreFault::WriteFailed:
            reason = QStringLiteral("The chemical database file %1 could not be written").arg(path);
            reason += detail.isEmpty() ? QStringLiteral(".") : QStringLiteral(" (%1).").arg(detail);
            break;
        case StoreFault::NoSuchChemical:
            reason = QStringLiteral(
                         "The chemical \"%1\" is no longer in the chemical database; nothing was "
                         "changed.")
                         .arg(detail);
            break;
        case StoreFault::Unfinished:
            reason = QStringLiteral(
                         "The chemical database file %1 was left half-written by a program that stopped while "
                         "saving to it. Nothing is lost: the journal file %1-journal beside it holds what that "
                         "save had changed, but only a program that may write the file can play it back. To "
                         "repair it, open it once with write access: make the file and its folder writable (or "
                         "ask whoever may write them) and start QUARN or quarn-batch on it.")
                         .arg(path);
            break;
    }
    return {false, fault, reason};
}

StoreFault FaultOf(const QSqlError& error, Access access) {
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric);
    if (numeric && code == kSqliteReadOnlyRollback) return StoreFault::Unfinished;
    switch (numeric ? (code & 0xff) : -1) {
        case kSqliteBusy:
        case kSqliteLocked:
            return StoreFault::InUse;
        case kSqliteNotADatabase:
            return StoreFault::NotADatabase;
        case kSqliteCorrupt:
            return StoreFault::Damaged;
        case kSqliteReadOnly:
            return access == Access::Read ? StoreFault::ReadFailed : StoreFault::ReadOnly;
        default:
            return access == Access::Read ? StoreFault::ReadFailed : StoreFault::WriteFailed;
    }
}

// Write permission that root ignores still marks a file the user wants left
// alone, so a file without any write bit counts as read-only too. So does a
// file in a read-only folder (an installed program's): SQLite could not make
// its journal there, and the file is the program's, not the user's.
bool IsReadOnlyFile(const QFileInfo& info) {
    const QFileDevice::Permissions anyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return !info.isWritable() || !(info.permissions() & anyWrite) || !IsWritableFolder(info.absolutePath());
}

// One open of the database file under a connection name of its own, closed and
// removed again when it goes out of scope. Every QSqlQuery on it must be
// destroyed first, which holds for queries declared after the Connection.
class Connection {
public:
    Connection(const QString& path, Access access, int busyTimeoutMs, StoreAccess store = StoreAccess::ReadWrite)
        : path_(path), access_(access) {
        static std::atomic<unsigned long long> counter{0};
        name_ = QStringLiteral("quarn_store_%1").arg(++counter);

        const QFileInfo info(path);
        if (!info.exists()) {
            status_ = Failure(StoreFault::FileNotFound, path_);
            return;
        }
        if (!info.isFile()) {
            status_ = Failure(StoreFault::NotADatabase, path_);
            return;
        }
        const bool mayWrite = store == StoreAccess::ReadWrite && !IsReadOnlyFile(info);
        if (access != Access::Read && !mayWrite) {
            status_ = Failure(StoreFault::ReadOnly, path_);
            return;
        }
        // A read opens for writing too whenever the file may be written: a
        // journal left by a program killed mid-write is then played back, and
        // the file reads as it was before that write. Opened for reading only,
        // SQLite refuses such a file altogether.
        const bool readOnly = !mayWrite;

        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        if (!db_->isValid()) {
            status_ = Failure(access == Access::Read ? StoreFault::ReadFailed : StoreFault::WriteFailed, path_,
                              QStringLiteral("the SQLite driver of Qt is not installed"));
            return;
        }
        // A URI with mode=ro or mode=rw never creates the file, even if it vanished
        // since the check above.
        QString options = QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs);
        if (readOnly) options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        db_->setConnectOptions(options);
        db_->setDatabaseName(QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded) +
                             (readOnly ? QStringLiteral("?mode=ro") : QStringLiteral("?mode=rw")));
        if (!db_->open()) {
            status_ = FailureFrom(db_->lastError());
            return;
        }
        if (access != Access::Create) CheckTable();
    }

    ~Connection() {
        if (db_) {
            db_->close();
            db_.reset();
        }
        QSqlDatabase::removeDatabase(name_);
    }

    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const StoreStatus& status() const { return status_; }
    QSqlDatabase& db() { return *db_; }
    // The columns the table has (set by the check on opening).
    bool HasColumn(std::size_t column) const { return present_[column]; }
    // Every column in table order for a SELECT; a column the table lacks
    // (an optional one of an older table) is read as NULL.
    QString SelectList() const {
        QStringList items;
        for (std::size_t i = 0; i < kChemicalColumns.size(); ++i) {
            items << (present_[i] ? Quoted(kChemicalColumns[i]) : QStringLiteral("NULL"));
        }
        return items.join(QLatin1String(", "));
    }
    // Adds the optional columns among `columns` that the table lacks, so that
    // a value for them can be stored. Inside a write transaction.
    StoreStatus AddMissingColumns(const std::vector<std::size_t>& columns) {
        for (const std::size_t column : columns) {
            if (present_[column]) continue;
            QSqlQuery alter(*db_);
            if (!alter.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 REAL")
                                .arg(TableName(), Quoted(kChemicalColumns[column])))) {
                return FailureFrom(alter.lastError());
            }
            present_.set(column);
        }
        return {};
    }
    const QString& path() const { return path_; }

    StoreStatus FailureFrom(const QSqlError& error) const {
        const StoreFault fault = FaultOf(error, access_);
        // Only the catch-all failures quote SQLite's own words.
        const bool quoted = fault == StoreFault::ReadFailed || fault == StoreFault::WriteFailed;
        return Failure(fault, path_, quoted ? error.databaseText() : QString());
    }

    // Runs `body` in one write transaction. BEGIN IMMEDIATE takes the write lock
    // at once, so a writer in another process is waited for here (busy timeout)
    // instead of failing later; whatever goes wrong afterwards is rolled back.
    template <typename Body>
    StoreStatus Transaction(Body&& body) {
        {
            QSqlQuery begin(*db_);
            if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE"))) return FailureFrom(begin.lastError());
        }
        StoreStatus status = std::forward<Body>(body)();
        if (status.ok) {
            QSqlQuery commit(*db_);
            if (commit.exec(QStringLiteral("COMMIT"))) return status;
            status = FailureFrom(commit.lastError());
        }
        QSqlQuery rollback(*db_);
        rollback.exec(QStringLiteral("ROLLBACK"));
        return status;
    }

private:
    // A database is a chemical database when it has the table with every column.
    void CheckTable() {
        QSqlQuery query(*db_);
        query.setForwardOnly(true);
        if (!query.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"))) {
            status_ = FailureFrom(query.lastError());
            return;
        }
        query.addBindValue(QString::fromUtf8(kChemicalTable.data(), kChemicalTable.size()));
        if (!query.exec()) {
            status_ = FailureFrom(query.lastError());
            return;
        }
        std::bitset<kChemicalColumns.size()>& present = present_;
        static const std::bitset<kChemicalColumns.size()> kRequired{(1ULL << kRequiredChemicalColumns) - 1};
        while (query.next()) {
            const QByteArray name = query.value(0).toString().toUtf8();
            if (const auto index = FindChemicalColumn(std::string_view(name.constData(), name.size()))) {
                present.set(*index);
            }
        }
        if (query.lastError().isValid()) {
            status_ = FailureFrom(query.lastError());
        } else if (present.none()) {
            status_ = Failure(StoreFault::NotADatabase, path_);
        } else if ((present & kRequired).count() < kRequiredChemicalColumns) {
            // The table is there but incomplete: say which columns, so that the file
            // can be mended.
            QStringList missing;
            for (std::size_t i = 0; i < kRequiredChemicalColumns; ++i) {
                if (!present[i]) missing << Quoted(kChemicalColumns[i]);
            }
            status_ = Failure(StoreFault::NotADatabase, path_,
                              QStringLiteral("its table %1 lacks the column%2 %3")
                                  .arg(TableName(), missing.size() > 1 ? QStringLiteral("s") : QString(),
                                       missing.join(QLatin1String(", "))));
        }
    }

    QString path_;
    Access access_;
    QString name_;
    std::optional<QSqlDatabase> db_;
    StoreStatus status_;
    std::bitset<kChemicalColumns.size()> present_;
};

std::optional<double> NumberFrom(const QVariant& value) {
    if (value.isNull()) return std::nullopt;
    switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::LongLong:
        case QMetaType::Int:
            return value.toDouble();
        case QMetaType::QString:
            // A text in a number column, written by some other tool.
            return ParseStoredNumber(value.toString());
        default:
            return std::nullopt;
    }
}

// The text of a stored value that NumberFrom cannot read; empty for a NULL,
// a number or a blank text, which all count as an absent number.
QString NotNumberText(const QVariant& value, const std::optional<double>& number) {
    if (number || value.isNull()) return {};
    const QString text = value.toString();
    return text.trimmed().isEmpty() ? QString() : text;
}

QVariant VariantOf(const std::optional<double>& number) {
    return number ? QVariant(*number) : QVariant(QMetaType::fromType<double>());
}

// Columns (indexes into kChemicalColumns) that a write of `record` sets.
std::vector<std::size_t> WrittenColumns(const Connection& connection, const ChemicalRecord& record) {
    std::vector<std::size_t> columns{0, 1};
    const auto add = [&](const auto& names) {
        for (const std::string_view name : names) columns.push_back(*FindChemicalColumn(name));
    };
    switch (record.type()) {
        case 1:
            add(kType1Columns);
            break;
        case 2:
            add(kType2Columns);
            break;
        case 3:
            add(kType3Columns);
            break;
        default:
            break;
    }
    add(kHalfLifeColumns);
    // An absent value is a column not written at all, never a NULL written over
    // an old value.
    std::erase_if(columns, [&](std::size_t c) { return c > 0 && !record.numbers[c - 1]; });
    // Except the energies: an empty one means the default, and a value once
    // given is taken back by emptying it, so they are written as they are,
    // for every type (a type 2 or 3 chemical has none). Into an older table
    // without their columns only a value is written, which adds the column.
    for (const std::string_view name : kEnergyColumns) {
        const std::size_t c = *FindChemicalColumn(name);
        if (connection.HasColumn(c) || (record.type() == 1 && record.numbers[c - 1])) columns.push_back(c);
    }
    return columns;
}

// What a write stores in a column: the energies of a chemical of type 2 or
// 3 are always empty.
std::optional<double> ValueWritten(const ChemicalRecord& record, std::size_t column) {
    if (column >= kRequiredChemicalColumns && record.type() != 1) return std::nullopt;
    return record.numbers[column - 1];
}

// Binds the columns' values to the statement's first placeholders, in order.
void BindColumns(QSqlQuery& query, const ChemicalRecord& record, const std::vector<std::size_t>& columns) {
    int position = 0;
    for (const std::size_t column : columns) {
        query.bindValue(position++, column == 0 ? QVariant(record.ChemName) : VariantOf(ValueWritten(record, column)));
    }
}

// The current row of a query selecting Connection::SelectList().
ChemicalRecord RecordFrom(const QSqlQuery& query) {
    ChemicalRecord record;
    record.ChemName = query.value(0).toString();
    for (std::size_t i = 1; i < kChemicalColumns.size(); ++i) {
        const QVariant value = query.value(static_cast<int>(i));
        record.numbers[i - 1] = NumberFrom(value);
        record.notNumbers[i - 1] = NotNumberText(value, record.numbers[i - 1]);
    }
    return record;
}

// The rowid of the first row in storage order whose name matches.
StoreStatus FindRowId(Connection& connection, const QString& name, bool exact, std::optional<qint64>& rowId) {
    rowId.reset();
    QSqlQuery query(connection.db());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT rowid, \"ChemName\" FROM %1 ORDER BY rowid").arg(TableName()))) {
        return connection.FailureFrom(query.lastError());
    }
    const QString wanted = exact ? name : name.toLower();
    while (query.next()) {
        const QString stored = query.value(1).toString();
        if (exact ? stored == wanted : stored.toLower() == wanted) {
            rowId = query.value(0).toLongLong();
            return {};
        }
    }
    if (query.lastError().isValid()) return connection.FailureFrom(query.lastError());
    return {};
}

StoreStatus ReadRow(Connection& connection, std::optional<qint64> rowId, std::optional<ChemicalRecord>& row) {
    row.reset();
    QSqlQuery query(connection.db());
    query.setForwardOnly(true);
    QString sql = QStringLiteral("SELECT %1 FROM %2 ").arg(connection.SelectList(), TableName());
    sql += rowId ? QStringLiteral("WHERE rowid = ?") : QStringLiteral("ORDER BY rowid LIMIT 1");
    if (!query.prepare(sql)) return connection.FailureFrom(query.lastError());
    if (rowId) query.addBindValue(*rowId);
    if (!query.exec()) return connection.FailureFrom(query.lastError());
    if (!query.next()) {
        if (query.lastError().isValid()) return connection.FailureFrom(query.lastError());
        return {};
    }
    row = RecordFrom(query);
    return {};
}

StoreStatus Find(const QString& path, int busyTimeoutMs, StoreAccess access, const QString& name, bool exact,
                 std::optional<ChemicalRecord>& row) {
    row.reset();
    Connection connection(path, Access::Read, busyTimeoutMs, access);
    if (!connection.status().ok) return connection.status();
    std::optional<qint64> rowId;
    if (StoreStatus status = FindRowId(connection, name, exact, rowId); !status.ok || !rowId) {
        return status;
    }
    return ReadRow(connection, rowId, row);
}

StoreStatus Insert(Connection& connection, const ChemicalRecord& record, const std::vector<std::size_t>& columns) {
    if (StoreStatus status = connection.AddMissingColumns(columns); !status.ok) return status;
    QStringList names;
    QStringList marks;
    for (const std::size_t column : columns) {
        names << Quoted(kChemicalColumns[column]);
        marks << QStringLiteral("?");
    }
    QSqlQuery query(connection.db());
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(TableName(), names.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
    if (!query.prepare(sql)) return connection.FailureFrom(query.lastError());
    BindColumns(query, record, columns);
    if (!query.exec()) return connection.FailureFrom(query.lastError());
    return {};
}

}  // namespace

ChemicalStore::ChemicalStore(QString databasePath, int busyTimeoutMs, StoreAccess access)
    : path_(std::move(databasePath)), busyTimeoutMs_(busyTimeoutMs), access_(access) {}

StoreStatus ChemicalStore::ListNames(QStringList& names) const {
    names.clear();
    Connection connection(path_, Access::Read, busyTimeoutMs_, access_);
    if (!connection.status().ok) return connection.status();
    QSqlQuery query(connection.db());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT \"ChemName\" FROM %1 ORDER BY rowid").arg(TableName()))) {
        return connection.FailureFrom(query.lastError());
    }
    while (query.next()) names << query.value(0).toString();
    if (query.lastError().isValid()) {
        names.clear();
        return connection.FailureFrom(query.lastError());
    }
    return {};
}

StoreStatus ChemicalStore::FindByName(const QString& name, std::optional<ChemicalRecord>& row) const {
    return Find(path_, busyTimeoutMs_, access_, name, false, row);
}

StoreStatus ChemicalStore::FindByExactName(const QString& name, std::optional<ChemicalRecord>& row) const {
    return Find(path_, busyTimeoutMs_, access_, name, true, row);
}

StoreStatus ChemicalStore::FirstRow(std::optional<ChemicalRecord>& row) const {
    row.reset();
    Connection connection(path_, Access::Read, busyTimeoutMs_, access_);
    if (!connection.status().ok) return connection.status();
    return ReadRow(connection, std::nullopt, row);
}

StoreStatus ChemicalStore::AllRows(std::vector<ChemicalRecord>& rows) const {
    rows.clear();
    Connection connection(path_, Access::Read, busyTimeoutMs_, access_);
    if (!connection.status().ok) return connection.status();
    QSqlQuery query(connection.db());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(connection.SelectList(), TableName()))) {
        return connection.FailureFrom(query.lastError());
    }
    while (query.next()) rows.push_back(RecordFrom(query));
    if (query.lastError().isValid()) {
        rows.clear();
        return connection.FailureFrom(query.lastError());
    }
    return {};
}

StoreStatus ChemicalStore::ReadRows(std::size_t batchSize,
                                    const std::function<bool(std::vector<ChemicalRecord>&)>& take) const {
    Connection connection(path_, Access::Read, busyTimeoutMs_, access_);
    if (!connection.status().ok) return connection.status();
    const qint64 limit = static_cast<qint64>(std::max<std::size_t>(batchSize, 1));
    // One short read per block, by rowid range: the shared lock of a read
    // lasts only while its statement runs, so it is gone before `take` runs
    // and another program's save never waits for the whole table. The rowid
    // goes last, after the columns RecordFrom reads.
    const QString select = QStringLiteral("SELECT %1, rowid FROM %2 ").arg(connection.SelectList(), TableName());
    const int rowIdColumn = static_cast<int>(kChemicalColumns.size());
    std::optional<qint64> lastRowId;
    std::vector<ChemicalRecord> rows;
    rows.reserve(static_cast<std::size_t>(limit));
    for (;;) {
        std::size_t count = 0;
        {
            QSqlQuery query(connection.db());
            query.setForwardOnly(true);
            // No starting rowid for the first block: a rowid may be negative.
            if (!query.prepare(select + (lastRowId ? QStringLiteral("WHERE rowid > ? ORDER BY rowid LIMIT ?")
                                                   : QStringLiteral("ORDER BY rowid LIMIT ?")))) {
                return connection.FailureFrom(query.lastError());
            }
            if (lastRowId) query.addBindValue(*lastRowId);
            query.addBindValue(limit);
            if (!query.exec()) return connection.FailureFrom(query.lastError());
            while (query.next()) {
                if (count == rows.size()) {
                    rows.push_back(RecordFrom(query));
                } else {
                    rows[count] = RecordFrom(query);
                }
                lastRowId = query.value(rowIdColumn).toLongLong();
                ++count;
            }
            if (query.lastError().isValid()) return connection.FailureFrom(query.lastError());
            query.finish();
        }
        if (count == 0) return {};
        rows.resize(count);
        if (!take(rows) || count < static_cast<std::size_t>(limit)) return {};
    }
}

StoreStatus ChemicalStore::AddRecord(const ChemicalRecord& record) {
    Connection connection(path_, Access::Write, busyTimeoutMs_, access_);
    if (!connection.status().ok) return connection.status();
    return connection.Transaction([&] { return Insert(connection, record, WrittenColumns(connection, record)); });
}

StoreStatus ChemicalStore::ChangeRecord(const ChemicalRecord& record) {
    Connection connection(path_, Access::Write, busyTimeoutMs_, access_);
    if (!connection.status().ok) return connection.status();
    return connection.Transaction([&]() -> StoreStatus {
        std::optional<qint64> rowId;
        if (StoreStatus status = FindRowId(connection, record.ChemName, false, rowId); !status.ok) {
            return status;
        }
        if (!rowId) return Failure(StoreFault::NoSuchChemical, path_, record.ChemName);

        const std::vector<std::size_t> columns = WrittenColumns(connection, record);
        if (StoreStatus status = connection.AddMissingColumns(columns); !status.ok) return status;
        QStringList assignments;
        for (const std::size_t column : columns) {
            assignments << Quoted(kChemicalColumns[column]) + QStringLiteral(" = ?");
        }
        QSqlQuery query(connection.db());
        const QString sql =
            QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(TableName(), assignments.join(QLatin1String(", ")));
        if (!query.prepare(sql)) return connection.FailureFrom(query.lastError());
        BindColumns(query, record, columns);
        query.bindValue(static_cast<int>(columns.size()), *rowId);
        if (!query.exec()) return connection.FailureFrom(query.lastError());
        return {};
    });
}

StoreStatus ChemicalStore::DeleteRecord(const QString& name) {
    Connection connection(path_, Access::Write, busyTimeoutMs_, access_);
    if (!connection.status().ok) return connection.status();
    return connection.Transaction([&]() -> StoreStatus {
        std::optional<qint64> rowId;
        if (StoreStatus status = FindRowId(connection, name, false, rowId); !status.ok || !rowId) {
            return status;
        }
        QSqlQuery query(connection.db());
        if (!query.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(TableName()))) {
            return connection.FailureFrom(query.lastError());
        }
        query.addBindValue(*rowId);
        if (!query.exec()) return connection.FailureFrom(query.lastError());
        return {};
    });
}

StoreStatus CreateChemicalDatabase(const QString& path, const std::vector<ChemicalRecord>& rows) {
    // Claim the name first: creating it exclusively means a file that appeared in
    // the meantime is never touched, and the file removed on failure is ours. An
    // empty file is an empty SQLite database.
    {
        QFile claim(path);
        if (!claim.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            return Failure(StoreFault::WriteFailed, path,
                           QFileInfo::exists(path) ? QStringLiteral("the file already exists") : claim.errorString());
        }
    }
    StoreStatus status;
    {
        Connection connection(path, Access::Create, ChemicalStore::kDefaultBusyTimeoutMs);
        status = connection.status();
        if (status.ok) {
            status = connection.Transaction([&]() -> StoreStatus {
                QStringList definitions;
                for (std::size_t i = 0; i < kChemicalColumns.size(); ++i) {
                    definitions << Quoted(kChemicalColumns[i]) +
                                       (i == 0 ? QStringLiteral(" TEXT") : QStringLiteral(" REAL"));
                }
                QSqlQuery create(connection.db());
                if (!create.exec(QStringLiteral("CREATE TABLE %1 (%2)")
                                     .arg(TableName(), definitions.join(QLatin1String(", "))))) {
                    return connection.FailureFrom(create.lastError());
                }
                QStringList marks;
                for (std::size_t i = 0; i < kChemicalColumns.size(); ++i) marks << QStringLiteral("?");
                QSqlQuery insert(connection.db());
                if (!insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                        .arg(TableName(), AllColumnsList(), marks.join(QLatin1String(", "))))) {
                    return connection.FailureFrom(insert.lastError());
                }
                std::vector<std::size_t> all(kChemicalColumns.size());
                for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
                for (const ChemicalRecord& row : rows) {
                    BindColumns(insert, row, all);
                    if (!insert.exec()) return connection.FailureFrom(insert.lastError());
                }
                return {};
            });
        }
    }
    if (!status.ok) {
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-journal"));
    }
    return status;
}

StoreStatus RunOnDatabase(const QString& path, int busyTimeoutMs, StoreAccess access, bool write,
                          const std::function<StoreStatus(QSqlDatabase&, const SqlFailure&)>& work) {
    Connection connection(path, write ? Access::Write : Access::Read, busyTimeoutMs, access);
    if (!connection.status().ok) return connection.status();
    const SqlFailure failure = [&connection](const QSqlError& error) { return connection.FailureFrom(error); };
    if (!write) return work(connection.db(), failure);
    return connection.Transaction([&] { return work(connection.db(), failure); });
}

}  // namespace quarn
