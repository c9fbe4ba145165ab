#pragma once

// Private to the record store: the SQLite (SQLCipher) side of a database.
// Nothing outside src/store includes this file.

#include "record_store.h"

#include <sqlcipher/sqlite3.h>

#include <QHash>
#include <QVariant>
#include <atomic>
#include <vector>

namespace store {

// Writes committed by any connection of this process; a view compares it to
// know at once that a record it read may have changed.
inline std::atomic<quint64> g_processWrites{0};

// Monotonic nanoseconds, for the short trust given to a record just read.
qint64 monotonicNs();

// Whether a new file can be made in the folder (a real attempt, removed at
// once): storing makes a journal file beside the database file.
bool folderTakesNewFiles(const QString &folder);

struct Database::Impl {
    sqlite3 *db = nullptr;
    // The main file's path, name and catalogue entry.
    QString path;
    QString fileName;
    const FileDef *def = nullptr;

    // The files of the connection: [0] is the main file, the others were
    // attached in the catalogue's order. `schema` is the name the engine
    // knows the file by ("main" for the first).
    struct File {
        QString schema;
        QString quotedSchema;
        QString path;
        QString fileName;
        QString password;
        const FileDef *def = nullptr;
        quint64 lastDataVersion = 0;  // the file's data_version when last read
        int versionSql = -1;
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
        sqlite3_stmt *stmt = nullptr;
        bool inUse = false;
    };
    std::vector<Cached> statements;
    QHash<QString, bool> checkedTables;  // "schema.table" whose fields were checked
    QHash<QString, int> tableFiles;      // table name (lower case) -> file holding it

    // Waiting for a file another workstation holds (see busyHandler).
    qint64 waitStartNs = -1;  // when the engine call now running began to wait
    bool hookTold = false;    // the hook was told of this wait
    bool inHook = false;      // the hook is running: the connection refuses calls

    ~Impl();

    // Throws the StoreError for an engine result: Spanish, naming the file
    // (`file`: index into files, -1 when the call concerns no one file). The
    // engine's own text goes to the error stream only.
    [[noreturn]] void fail(int rc, const QString &what, int file = -1) const;
    int statementId(const QString &sql);
    sqlite3_stmt *acquire(int id, int file);
    void release(int id, sqlite3_stmt *stmt);
    void exec(const QString &sql, int file = -1);
    // Runs one engine call; afterwards ends the wait it may have caused.
    int call(int rc);
    void endWait();
    // Throws Busy while the waiting hook runs on this connection.
    void refuseDuringWait() const;

    // The file (index) of a table: `fileName` when given, else the first
    // file that has it; -1 when none has it.
    int fileOfTable(const QString &table, const QString &fileName);
    // "«A.mdb»" or "«A.mdb», «B.mdb»" for messages about the whole unit.
    QString namedFiles() const;
    // The files of the unit that another connection holds for writing now.
    QStringList heldFiles() const;
    // Adds a file to the connection (index 0 is opened, the others
    // attached), checking its password and journal.
    void addFile(const QString &path, const QString &password);

    // Changes whenever this connection or another one wrote to the file.
    quint64 version(int file);
    // The last value version() returned: never newer than the file's.
    quint64 knownVersion(int file) const { return (files[size_t(file)].lastDataVersion << 32) ^ localWrites; }

    void begin();
    void commit();
    void rollback();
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

    void bind(int position, const QVariant &value);   // 1-based
    // Steps once: true for a row, false when done. Throws on failure.
    bool step();
    int columnCount() const;
    QVariant column(int i) const;
    int columnType(int i) const;
    QString columnName(int i) const;
    QString columnDeclType(int i) const;

private:
    Database::Impl &m_db;
    int m_id;
    int m_file;
    sqlite3_stmt *m_stmt;
};

QString quoteName(const QString &name);

} // namespace store
