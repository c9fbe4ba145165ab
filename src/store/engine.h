#pragma once

// Private to the record store: what the views need from a database engine.
// The views (table_view*.cpp, query_view.cpp, ordered_list.cpp) build their
// statements from the catalogue with the pieces an engine gives them (how a
// name is quoted, the column holding the order written, how an insert tells
// the new record) and run them through Cursor; everything else that differs
// between engines stays in that engine's own files (sqlite_engine.*,
// pg_engine.*). Nothing outside src/store includes this file.
//
// Statements are written with numbered parameters ?1, ?2 ... (each number
// used, none skipped); an engine that spells them otherwise translates them.

#include "record_store.h"

#include <QHash>
#include <QVariant>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace store {

// Writes committed by any connection of this process; a view compares it to
// know at once that a record it read may have changed.
inline std::atomic<quint64> g_processWrites{0};

// Monotonic nanoseconds, for the short trust given to a record just read.
qint64 monotonicNs();

// «name», as messages name files.
QString quotedFileName(const QString &fileName);

// The waiting hook and limit of record_store.h, for the engines.
void callBusyWaitHook(bool waiting);
bool hasBusyWaitHook();

// The record an INSERT sent with Cursor::sendDeferred wrote, filled in when
// the engine reads the outcome back.
struct WrittenRow {
    bool done = false;                  // the outcome is known
    std::optional<StoreError> failure;  // the insert failed, or was not run after another failed
    std::vector<QVariant> columns;      // what it returned: the order column (then the fields, if asked)
};

// One prepared statement of an engine, used by one caller at a time.
class Cursor {
public:
    virtual ~Cursor() = default;
    // 1-based. Null, integers, doubles and texts (dates as yyyy-mm-dd).
    virtual void bind(int position, const QVariant &value) = 0;
    // Runs the statement (on the first call) and steps to the next row:
    // true for a row, false when done. Throws StoreError on failure.
    virtual bool step() = 0;
    // Ready to be bound and run again.
    virtual void reset() = 0;
    virtual int columnCount() const = 0;
    // Null, qlonglong, double or QString (dates as yyyy-mm-dd).
    virtual QVariant column(int i) const = 0;
    virtual QString columnName(int i) const = 0;
    // The kind of a result column, from its declared or result type: Text
    // where the engine does not say.
    virtual FieldKind columnKind(int i) const = 0;
    // The rows the last run of an INSERT, UPDATE or DELETE wrote.
    virtual long long changes() const = 0;
    // Sends the bound INSERT (one that returns at least its order column) without
    // waiting for its outcome, where the engine can: inside a unit of work.
    // The outcome, a failure included, is read back at the latest when the
    // connection runs its next statement or the unit commits, and the first
    // failure is thrown from there (the unit then stores nothing). Returns
    // where the record written will be, or null when the engine did not send
    // it (then step() runs it as usual).
    virtual std::shared_ptr<WrittenRow> sendDeferred() { return nullptr; }

    // The file of the unit the statement works on (-1: the whole unit), for
    // the messages of its failures.
    int file = -1;
};

// A connection to one or more database files of a shop. The members are
// those every engine shares; the virtual functions are the engine's.
struct Database::Impl {
    // The main file's path, name and catalogue entry.
    QString path;
    QString fileName;
    const FileDef *def = nullptr;

    // The files of the connection: [0] is the main file, the others were
    // added in the catalogue's order. `qualifier` goes in front of a table
    // name to name that file's table ("main"." in one engine, "clientes".
    // in another).
    struct File {
        QString qualifier;
        QString path;
        QString fileName;
        QString password;
        const FileDef *def = nullptr;
        quint64 lastVersion = 0;  // what version() last returned for it
    };
    std::vector<File> files;

    int txDepth = 0;
    bool txRollbackOnly = false;
    quint64 localWrites = 0;
    // Prepared statements, numbered by statementId() so that hot paths do
    // not hash their text on every use.
    QHash<QString, int> statementIds;
    struct Cached {
        QString sql;
        std::unique_ptr<Cursor> cursor;
        bool inUse = false;
    };
    std::vector<Cached> statements;
    QHash<QString, bool> checkedTables;  // qualified tables whose fields were checked
    bool inHook = false;                 // the waiting hook runs: the connection refuses calls

    virtual ~Impl();

    // ---- The engine's part.

    // A new statement. May throw StoreError (a statement the engine refuses).
    virtual std::unique_ptr<Cursor> prepare(const QString &sql, int file) = 0;
    // Whether the file (index) has the table (name compared without regard
    // to case).
    virtual bool fileHasTable(int file, const QString &table) = 0;
    // The field names of a table of a file, lower case.
    virtual QStringList fieldsOf(int file, const TableDef &table) = 0;
    // A number that changes whenever this connection or another one wrote to
    // the file; an engine that cannot tell returns a new number on every
    // call (the views then read again whatever they hold).
    virtual quint64 fileVersion(int file) = 0;
    // Whether the file can be written.
    virtual bool fileWritable(int file) = 0;
    // A table or field name as the engine's statements write it.
    virtual QString quoteName(const QString &name) const = 0;
    // The column that keeps the order records were written in (a growing
    // whole number unique in its table).
    virtual QString orderColumn() const = 0;
    // Whether an INSERT or UPDATE can return the record as stored (a
    // RETURNING clause naming the order column and then the fields), saving
    // the read that would follow it.
    virtual bool writesReturnRow() const = 0;
    // The order column of the record the insert just run (its cursor, already
    // stepped once; `row` tells whether that step returned a row) added.
    virtual qint64 insertedOrder(Cursor &insert, bool row) = 0;
    // Units of work. beginWork takes every file of the connection for writing
    // (`unit`: a Transaction; otherwise the write of one update or delete,
    // which an engine may run on its own). commitWork throws on failure;
    // rollbackWork never throws.
    virtual void beginWork(bool unit) = 0;
    virtual void commitWork() = 0;
    virtual void rollbackWork() = 0;
    // Adds another file (path, or name for an engine without paths) to the
    // connection, after the checks Database::attach makes.
    virtual void addFile(const QString &pathOrName, const QString &password) = 0;
    // Whether the files are on a database server (named, not found by path).
    virtual bool onServer() const { return false; }
    // Whether an insert run now would be sent without waiting for it
    // (Cursor::sendDeferred), inside a unit of work.
    virtual bool defersInserts() const { return false; }
    // Waits for the outcome of every insert sent with Cursor::sendDeferred
    // and throws the first failure (StoreError).
    virtual void settleWrites() {}

    // ---- Shared.

    int statementId(const QString &sql);
    // A cursor for the statement: the cached one, or when an outer caller is
    // using that one, a transient twin the caller owns (`twin`).
    Cursor *acquire(int id, int file, std::unique_ptr<Cursor> &twin);
    void release(int id, Cursor *cursor);

    // Throws Busy while the waiting hook runs on this connection.
    void refuseDuringWait() const;
    // The file (index) of a table: `fileName` when given, else the first
    // file that has it; -1 when none has it.
    int fileOfTable(const QString &table, const QString &fileName);
    // "«A.mdb»" or "«A.mdb», «B.mdb»" for messages about the whole unit.
    QString namedFiles() const;
    // Reads and remembers the file's version.
    quint64 version(int file);
    // The last value version() returned: never newer than the file's.
    quint64 knownVersion(int file) const { return (files[size_t(file)].lastVersion << 32) ^ localWrites; }
    QString qualified(int file, const QString &table) const
    {
        return files[size_t(file)].qualifier + quoteName(table);
    }

    void begin(bool unit);
    void commit();
    void rollback();
};

// Runs the writes of one update inside a transaction of their own unless
// the caller already holds one; rolled back unless committed (inside a unit
// of work, that spoils the whole unit).
class WriteScope {
public:
    explicit WriteScope(Database::Impl &db) : m_db(db) { m_db.begin(false); }
    ~WriteScope()
    {
        if (!m_done)
            m_db.rollback();
    }
    void commit()
    {
        m_done = true;
        m_db.commit();
    }

private:
    Database::Impl &m_db;
    bool m_done = false;
};

// One use of a (cached) prepared statement; reset when it goes out of scope.
// `file` names the file the statement reads or writes, for the messages of
// its failures (-1: the whole connection).
class Statement {
public:
    Statement(Database::Impl &db, const QString &sql, int file = -1);
    Statement(Database::Impl &db, int id, int file = -1);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void bind(int position, const QVariant &value) { m_cursor->bind(position, value); }
    bool step() { return m_cursor->step(); }
    int columnCount() const { return m_cursor->columnCount(); }
    QVariant column(int i) const { return m_cursor->column(i); }
    QString columnName(int i) const { return m_cursor->columnName(i); }
    FieldKind columnKind(int i) const { return m_cursor->columnKind(i); }
    long long changes() const { return m_cursor->changes(); }
    Cursor &cursor() { return *m_cursor; }

private:
    Database::Impl &m_db;
    int m_id;
    std::unique_ptr<Cursor> m_twin;
    Cursor *m_cursor;
};

} // namespace store
