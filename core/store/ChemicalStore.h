// The chemical database: the table "Chemicals" of an SQLite file (normally
// DataFile/dbQUARN.mdb beside the program).
//
// Every operation opens the file afresh and closes it before returning, so it
// sees what earlier operations and other programs wrote; nothing is cached.
// Rows are kept in storage order (rowid order) and additions go at the end.
// Name searches compare whole texts, without trimming; FindByName compares
// both texts lower-cased by QString::toLower(), which is correct for every
// script, not only ASCII, and is why the scans run here and not in SQL.
//
// Writes. AddRecord and ChangeRecord write "ChemName", "ChemType", the columns
// of the record's type (kType1Columns, kType2Columns or kType3Columns; none
// for another type) and the four half-lives. A column the record leaves
// absent, like every column of another type, is not written: AddRecord leaves
// it NULL and ChangeRecord keeps its old value. Each write is one transaction,
// so a row is written whole or not at all.
//
// Faults. No operation creates or half-writes the file. A missing file, a
// file that is not a chemical database, a read-only file or a file in a
// read-only folder (both refused before any write is tried), or a database
// that another program keeps locked for longer than the busy timeout make the
// operation fail with a reason in plain words (for a table that lacks
// columns, their names); searches then find nothing and ListNames lists
// nothing. A failed search is not a chemical that is not stored: callers that
// act on "not stored" check StoreStatus::searched() first.
//
// A program killed while writing leaves a journal beside the file, which
// SQLite plays back on the next open that may write. So every operation on a
// file the program may write opens it for writing, reads too; a read-only file
// with such a journal fails with StoreFault::Unfinished, whose reason says how
// to repair it.
#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "core/store/ChemicalRecord.h"

namespace quarn {

enum class StoreFault {
    None,
    FileNotFound,    // the file does not exist
    NotADatabase,    // not an SQLite file, or no table "Chemicals" with all its columns
    ReadOnly,        // a write to a file that may not be written
    InUse,           // another program held the file locked for the whole busy timeout
    Damaged,         // SQLite reports the file as corrupt
    ReadFailed,      // any other failure of a read
    WriteFailed,     // any other failure of a write (disk full, folder not writable, ...)
    NoSuchChemical,  // ChangeRecord found no row of that name
    Unfinished,      // a read-only file left mid-write by a program that stopped; its journal cannot be played back
};

struct StoreStatus {
    bool ok = true;
    StoreFault fault = StoreFault::None;
    QString reason;  // for the user, in plain words; empty when ok

    // Whether a search that found no row means "not stored": it ran, or there
    // is no database file at all, so nothing is stored. Any other failure
    // (locked, unreadable, not a database) leaves the answer unknown, and the
    // name may well be stored.
    bool searched() const { return ok || fault == StoreFault::FileNotFound; }
};

// ReadOnly: the store reads the file but refuses every write, whatever the
// file's permissions (the shipped database of an installed program, which root
// could write).
enum class StoreAccess { ReadWrite, ReadOnly };

class ChemicalStore {
public:
    // How long an operation waits for another program's lock on the file.
    static constexpr int kDefaultBusyTimeoutMs = 5000;

    explicit ChemicalStore(QString databasePath, int busyTimeoutMs = kDefaultBusyTimeoutMs,
                           StoreAccess access = StoreAccess::ReadWrite);

    const QString& path() const { return path_; }

    // The name of every row, in storage order. Empty on failure.
    StoreStatus ListNames(QStringList& names) const;
    // The first row whose name equals `name` when both are lower-cased.
    StoreStatus FindByName(const QString& name, std::optional<ChemicalRecord>& row) const;
    // The first row whose name equals `name` exactly.
    StoreStatus FindByExactName(const QString& name, std::optional<ChemicalRecord>& row) const;
    // The first row in storage order; none for an empty table.
    StoreStatus FirstRow(std::optional<ChemicalRecord>& row) const;
    // Every row in storage order, read in one pass (for tools that work through
    // the whole library). Empty on failure.
    StoreStatus AllRows(std::vector<ChemicalRecord>& rows) const;
    // Every row in storage order, handed to `take` up to batchSize rows at a
    // time (in the same vector, reused), so that memory stays flat however
    // large the table. Each block is read in a short read of its own, by rowid
    // range, and no lock is held while `take` works: another program's save
    // waits for one block at most, never for a whole run. A row changed
    // between blocks is read as it is when its block is read; a row added
    // meanwhile comes last. `take` returns false to stop reading; the rows it
    // was given are then the last.
    StoreStatus ReadRows(std::size_t batchSize, const std::function<bool(std::vector<ChemicalRecord>&)>& take) const;

    // Appends a row.
    StoreStatus AddRecord(const ChemicalRecord& record);
    // Overwrites the row FindByName finds for record.ChemName, the name included
    // (so a change of letter case is stored); the row keeps its place. Fails with
    // NoSuchChemical, changing nothing, when no row has that name.
    StoreStatus ChangeRecord(const ChemicalRecord& record);
    // Removes the row FindByName finds; when there is none, nothing changes and
    // the result is still ok.
    StoreStatus DeleteRecord(const QString& name);

private:
    QString path_;
    int busyTimeoutMs_;
    StoreAccess access_;
};

// Creates a new chemical database at `path` holding `rows` in that order, with
// every value the rows carry. Fails, touching nothing, when `path` exists.
StoreStatus CreateChemicalDatabase(const QString& path, const std::vector<ChemicalRecord>& rows);

}  // namespace quarn
