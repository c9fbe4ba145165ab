#pragma once

// Private to the record store: the SQLite (SQLCipher) engine, for the
// database folder's files. Nothing outside src/store includes this file.

#include "engine.h"

#include <sqlcipher/sqlite3.h>

namespace store {

// Whether a new file can be made in the folder (a real attempt, removed at
// once): storing makes a journal file beside the database file.
bool folderTakesNewFiles(const QString &folder);

struct SqliteDatabase final : Database::Impl {
    sqlite3 *db = nullptr;
    std::vector<int> versionSql;  // per file: its data_version statement

    // Waiting for a file another workstation holds (see busyHandler).
    qint64 waitStartNs = -1;  // when the engine call now running began to wait
    bool hookTold = false;    // the hook was told of this wait
    // A long engine call (see progressHandler) keeps the windows painting
    // through the same hook.
    qint64 callStartNs = -1;  // first progress report of the call now running
    qint64 lastTickNs = 0;    // the hook's last call for it

    ~SqliteDatabase() override;

    // Opens an existing file (the first of the connection).
    static std::unique_ptr<SqliteDatabase> open(const QString &path, const QString &password);
    // Creates a new file holding the tables of `def`.
    static void create(const QString &path, const FileDef &def);

    // Throws the StoreError for an engine result: Spanish, naming the file
    // (`file`: index into files, -1 when the call concerns no one file). The
    // engine's own text goes to the error stream only.
    [[noreturn]] void fail(int rc, const QString &what, int file = -1) const;
    void exec(const QString &sql, int file = -1);
    // Runs one engine call; afterwards ends the wait it may have caused.
    int call(int rc);
    void endWait();
    // The files of the unit that another connection holds for writing now.
    QStringList heldFiles() const;

    std::unique_ptr<Cursor> prepare(const QString &sql, int file) override;
    bool fileHasTable(int file, const QString &table) override;
    QStringList fieldsOf(int file, const TableDef &table) override;
    quint64 fileVersion(int file) override;
    bool fileWritable(int file) override;
    QString quoteName(const QString &name) const override;
    QString orderColumn() const override { return QStringLiteral("rowid"); }
    bool writesReturnRow() const override { return false; }
    qint64 insertedOrder(Cursor &insert, bool row) override;
    void beginWork(bool unit) override;
    void commitWork() override;
    void rollbackWork() override;
    void addFile(const QString &path, const QString &password) override;
};

} // namespace store
