#pragma once

// Private to the record store: the PostgreSQL engine, for a shop whose
// database files live on a database server. Nothing outside src/store
// includes this file.
//
// Each file of the catalogue is one schema of the server's database, named
// after the file ("Clientes.mdb": schema clientes), with the same tables,
// fields and indexes; names are written in lower case. Text fields compare
// and sort without regard to letter case (a case-insensitive text type with
// byte order), as on the folder's files. Every table has a column
// torvi_orden, a growing number given when a record is written, that keeps
// the order written.
//
// A connection serves one or more files (a unit): the search path names
// their schemas in the catalogue's order, so a plain table name means the
// first file that has it. A Transaction takes every table of the unit for
// writing when it begins (other workstations' writers wait; readers do not),
// table by table in the catalogue's order on every workstation. A write
// outside a Transaction is a statement of its own.
//
// Inside a Transaction the inserts go out in the client library's pipeline
// without waiting for each one: the next statement that needs an answer (a
// read, an update, the commit) follows them in the same round trip, and the
// first insert that failed is thrown from there, the unit then storing
// nothing.

#include "engine.h"

#include <libpq-fe.h>

#include <deque>

namespace store {

struct PgDatabase final : Database::Impl {
    PGconn *conn = nullptr;
    QString connection;   // as given, password included: never shown
    QString server;       // "«host:puerto», base «nombre»", for messages
    QString extensionSchema;  // where the case-insensitive text type lives
    std::vector<QString> schemas;  // per file
    QHash<QString, QByteArray> prepared;  // statement text -> name on the server
    QHash<QString, bool> knownTables;     // "file/table" (lower case) found
    int namesGiven = 0;
    // Changes when the statements prepared on the server are forgotten: a new
    // connection (after a lost one), a prepare that failed in the pipeline.
    int generation = 0;
    quint64 versions = 0;
    bool implicitWork = false;  // beginWork(false): the write runs on its own
    bool lost = false;          // the connection broke: reconnect before the next call

    // Statements sent in the pipeline whose outcome is not read yet.
    struct Pipelined {
        enum class Kind { Prepare, Insert, Own } kind;
        QString sql;  // for the error stream
        int file = -1;
        std::shared_ptr<WrittenRow> into;  // Insert
    };
    std::deque<Pipelined> pipeline;
    // More inserts than this waiting are read back before the next one goes.
    static constexpr size_t kMaxPipelined = 256;

    ~PgDatabase() override;

    // Connects and opens one file of the shop (its schema). Throws StoreError
    // (MissingFile for a server that cannot be reached or a file that is not
    // there, Password for a refused login) naming the server and the file.
    static std::unique_ptr<PgDatabase> open(const QString &connection, const QString &fileName);

    // Creates every file of the catalogue as a schema of the connection's
    // database, with its tables and indexes, in one transaction. Throws when
    // one of them exists already.
    static void createShop(const QString &connection);
    // Drops every schema of the catalogue with what it holds.
    static void dropShop(const QString &connection);
    // Whether any schema of the catalogue is on the server, and how many
    // records its tables hold.
    static long long shopRecords(const QString &connection, bool *exists);

    // "«host:puerto», base «nombre»" of a connection text, without password.
    static QString describe(const QString &connection);

    // Runs a statement (simple query protocol; several statements separated
    // by ";" allowed) and throws on failure.
    void execSimple(const QString &sql, int file = -1, bool mayWait = false);
    // Runs a prepared statement; `mayWait` statements can wait for other
    // workstations (writes and locks): they call the waiting hook and give up
    // after busyWaitLimit().
    // `name` and `preparedOn` are the caller's memory of the statement's
    // name on the server and the connection (generation) it was prepared on.
    PGresult *execPrepared(const QString &sql, QByteArray &name, int &preparedOn,
                           const std::vector<QByteArray> &values, const std::vector<bool> &nulls, int file,
                           bool mayWait);
    // Throws the StoreError for a failed result (freeing it), in the shop's
    // words, naming the file (-1: the whole unit).
    [[noreturn]] void fail(PGresult *result, const QString &what, int file, bool cancelledByUs = false);
    [[noreturn]] void connectionLost(int file);
    // The same errors, returned.
    StoreError failure(PGresult *result, const QString &what, int file, bool cancelledByUs = false);
    StoreError lostConnection(int file);

    // Sends an insert in the pipeline (see Cursor::sendDeferred); null when
    // it is not inside a unit of work.
    std::shared_ptr<WrittenRow> sendDeferred(const QString &sql, QByteArray &name, int &preparedOn,
                                             const std::vector<QByteArray> &values, const std::vector<bool> &nulls,
                                             int file);
    bool defersInserts() const override { return txDepth > 0 && !implicitWork && !txRollbackOnly && !lost && conn; }
    void settleWrites() override;

    std::unique_ptr<Cursor> prepare(const QString &sql, int file) override;
    bool fileHasTable(int file, const QString &table) override;
    QStringList fieldsOf(int file, const TableDef &table) override;
    quint64 fileVersion(int file) override;
    bool fileWritable(int file) override;
    QString quoteName(const QString &name) const override;
    QString orderColumn() const override { return QStringLiteral("torvi_orden"); }
    bool writesReturnRow() const override { return true; }
    qint64 insertedOrder(Cursor &insert, bool row) override;
    void beginWork(bool unit) override;
    void commitWork() override;
    void rollbackWork() override;
    void addFile(const QString &fileName, const QString &password) override;
    bool onServer() const override { return true; }

private:
    void connect();
    void setSearchPath();
    // Waiting for the server: the waiting hook is told after a while, and
    // the statement is cancelled at the limit.
    struct Waiting {
        qint64 start = 0;
        bool mayWait = false;
        bool told = false;
        bool cancelled = false;
    };
    // Waits until a result can be read without blocking (or the connection
    // broke).
    void waitForResult(Waiting &w);
    void endWait(Waiting &w);
    // Sends nothing; waits for the result of what was sent.
    PGresult *await(int file, bool mayWait, bool *cancelled);
    // Prepares the statement on the server unless the cursor's memory says
    // it is there (in the pipeline when one is open).
    void ensurePrepared(const QString &sql, QByteArray &name, int &preparedOn, int file, bool mayWait);
    // Ends the pipeline: a sync point, then every outcome read back in order
    // and the pipeline left. Returns the result of the last statement when
    // it is the caller's own (Kind::Own; the caller frees it). Throws the
    // first failure unless `raise` is false.
    PGresult *endPipeline(int file, bool mayWait, bool raise = true);
    // Every insert still in the pipeline fails with `error` (the connection
    // broke).
    void abandonPipeline(const StoreError &error);
    bool inPipeline() const { return conn && !lost && PQpipelineStatus(conn) != PQ_PIPELINE_OFF; }
    // The table list of a file, qualified, for LOCK TABLE.
    QString tablesOf(int file) const;
    void ensureConnected();
};

// The schema that holds a file of the catalogue on a server.
QString schemaOfFile(const QString &fileName);

// Statement text with ?1, ?2 ... (or plain ?) turned into $1, $2 ..., and
// the order written (rowid) named as this engine's column; `count` gets the
// highest number used.
QString numberedParameters(const QString &sql, int *count);

} // namespace store
