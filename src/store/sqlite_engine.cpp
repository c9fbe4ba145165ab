/*
 * Implements the record store's engine interface over SQLite with SQLCipher keys. One
 * SqliteDatabase holds one connection: addFile opens the first file as main and attaches each
 * later file under a schema name from schemaFor, and each file's tables are reached through its
 * qualifier. Every engine call passes its result through call(), which resets the timers that
 * busyHandler and progressHandler use to keep the busy-wait hook informed during lock waits and
 * long statements. Failing result codes go to fail, which maps them to StoreError kinds with
 * Spanish messages naming the file. SqliteCursor wraps one prepared statement and converts between
 * QVariant and the engine's value types.
 */
#include "sqlite_engine.h"

#include "store_values.h"
#include "common/formats.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <chrono>
#include <thread>

namespace store {

// Declared ahead so that schemaFor, inside the anonymous namespace, can quote names with it.
QString sqliteName(const QString &name);

namespace {

// Called by the engine while a file it needs is locked by another
// connection: tells the hook, sleeps a little and asks to try again, until
// the engine call has waited for the limit.
int busyHandler(void *context, int count)
{
    // context is the SqliteDatabase registered with sqlite3_busy_handler in addFile.
    auto *d = static_cast<SqliteDatabase *>(context);
    const qint64 limitNs = qint64(busyWaitLimit().count()) * 1000000;
    // The first retry of a wait starts the clock, and endWait sets it back to -1 after every
    // engine call, so the limit covers the wait of one call.
    if (d->waitStartNs < 0)
        d->waitStartNs = monotonicNs();
    // Returning 0 makes the engine give up and return its busy code, which reaches fail as a Busy
    // error.
    if (monotonicNs() - d->waitStartNs >= limitNs)
        return 0;
    if (hasBusyWaitHook()) {
        // hookTold makes endWait send the closing call later; inHook keeps progressHandler from
        // re-entering the hook meanwhile.
        d->hookTold = true;
        d->inHook = true;
        callBusyWaitHook(true);
        d->inHook = false;
    }
    static constexpr int kDelaysMs[] = {1, 2, 5};
    // Backs off 1, 2 and 5 ms for the first three retries, then 10 ms.
    const int delayMs = count < 3 ? kDelaysMs[count] : 10;
    const qint64 leftMs = (limitNs - (monotonicNs() - d->waitStartNs)) / 1000000;
    // The sleep never overruns the limit and is never shorter than 1 ms; with 3 ms left and a 10
    // ms delay it sleeps 3 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::clamp<qint64>(leftMs, 1, delayMs)));
    // 1 asks the engine to try the lock again.
    return 1;
}

// Called by the engine every few thousand steps of a statement: once a call
// has run for a while (a join over a large file, a sort), tells the hook now
// and then, as a wait does, so that the windows keep painting. The call goes
// on.
constexpr int kProgressSteps = 4096;
// 150 ms before a call counts as long; kTickNs spaces the hook calls at least 40 ms apart.
constexpr qint64 kLongCallNs = 150'000'000;
constexpr qint64 kTickNs = 40'000'000;

int progressHandler(void *context)
{
    auto *d = static_cast<SqliteDatabase *>(context);
    // Returning 0 always lets the statement continue; nothing is done while the hook is already
    // running or when no hook is set.
    if (d->inHook || !hasBusyWaitHook())
        return 0;
    const qint64 now = monotonicNs();
    // The first report of a call only records its start; endWait resets callStartNs after each
    // call.
    if (d->callStartNs < 0) {
        d->callStartNs = now;
        return 0;
    }
    // The hook is first called once the call has run 150 ms, then at most every 40 ms. Reports
    // arrive only every 4096 steps, so for a 400 ms sort the ticks fall at roughly 150, 190, 230
    // ms and so on.
    if (now - d->callStartNs < kLongCallNs || now - d->lastTickNs < kTickNs)
        return 0;
    d->lastTickNs = now;
    d->hookTold = true;
    d->inHook = true;
    callBusyWaitHook(true);
    d->inHook = false;
    return 0;
}

QString quoted(const QString &fileName)
{
    return quotedFileName(fileName);
}

QString schemaFor(const QString &fileName, const std::vector<Database::Impl::File> &files)
{
    QString base = QFileInfo(fileName).completeBaseName();
    // An empty base name falls back to a fixed word, so the schema name is never empty.
    if (base.isEmpty())
        base = QStringLiteral("archivo");
    auto taken = [&](const QString &name) {
        if (name.compare(QLatin1String("main"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("temp"), Qt::CaseInsensitive) == 0)
            return true;
        for (const auto &f : files)
            if (f.qualifier.compare(sqliteName(name) + QLatin1Char('.'), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    QString schema = base;
    // Appends 2, 3 and so on until the name is free; a second Articulos.mdb is attached as
    // Articulos2.
    for (int n = 2; taken(schema); ++n)
        schema = base + QString::number(n);
    return schema;
}

// The SQL definition of a field's column: text keys compare without regard
// to letter case.
QString columnDefinition(const FieldDef &f)
{
    QString sql = sqliteName(f.name);
    switch (f.kind) {
    case FieldKind::Text:
        // Text columns never hold null and default to the empty string, which copyTable relies on
        // when it turns nulls into empty text.
        sql += QStringLiteral(" TEXT NOT NULL DEFAULT '' COLLATE NOCASE");
        break;
    case FieldKind::Number:
        sql += QStringLiteral(" REAL");
        if (!f.defaultValue.isEmpty())
            sql += QStringLiteral(" DEFAULT ") + QString::number(fmt::parseNumber(f.defaultValue).value_or(0));
        break;
    case FieldKind::Date:
        // The declared types REAL and DATE are what columnKind reads back to tell a column's kind.
        sql += QStringLiteral(" DATE");
        break;
    }
    return sql;
}

// Owns one prepared statement and finalizes it on destruction; m_db is used for errors and for the
// connection's change count.
class SqliteCursor final : public Cursor {
public:
    SqliteCursor(SqliteDatabase &db, sqlite3_stmt *stmt) : m_db(db), m_stmt(stmt) {}
    ~SqliteCursor() override { sqlite3_finalize(m_stmt); }

    void bind(int position, const QVariant &value) override;
    bool step() override;
    void reset() override
    {
        sqlite3_reset(m_stmt);
        // Clearing the bindings as well means a reused statement never carries a value over from
        // its previous run.
        sqlite3_clear_bindings(m_stmt);
    }
    int columnCount() const override { return sqlite3_column_count(m_stmt); }
    QVariant column(int i) const override;
    QString columnName(int i) const override { return QString::fromUtf8(sqlite3_column_name(m_stmt, i)); }
    FieldKind columnKind(int i) const override;
    // sqlite3_changes reports the connection's most recently completed statement, which is not
    // necessarily this cursor's.
    long long changes() const override { return sqlite3_changes(m_db.db); }

private:
    SqliteDatabase &m_db;
    sqlite3_stmt *m_stmt;
};

} // namespace

// Wraps the name in double quotes and doubles any quote inside it, so a"b becomes "a""b".
QString sqliteName(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

bool folderTakesNewFiles(const QString &folder)
{
    // QTemporaryFile fills in XXXXXX with a unique suffix and removes the file when probe goes out
    // of scope; open() succeeding is the whole test.
    QTemporaryFile probe(folder + QStringLiteral("/~torvi-XXXXXX.tmp"));
    return probe.open();
}

SqliteDatabase::~SqliteDatabase()
{
    // Statements before the connection.
    statements.clear();
    if (db)
        sqlite3_close(db);
}

// Probes each file on a separate connection with BEGIN IMMEDIATE. That connection has no busy
// handler, so a held lock answers busy at once instead of waiting.
QStringList SqliteDatabase::heldFiles() const
{
    QStringList held;
    for (const File &f : files) {
        sqlite3 *probe = nullptr;
        if (sqlite3_open_v2(f.path.toUtf8().constData(), &probe, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                            nullptr) == SQLITE_OK) {
            if (!f.password.isEmpty()) {
                const QByteArray key = f.password.toUtf8();
                sqlite3_key(probe, key.constData(), int(key.size()));
            }
            if ((sqlite3_exec(probe, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) & 0xff) == SQLITE_BUSY)
                held << f.fileName;
            // The probe is rolled back and closed whatever the outcome; closing after a failed
            // open also releases the handle that open may have left.
            sqlite3_exec(probe, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        sqlite3_close(probe);
    }
    return held;
}

void SqliteDatabase::fail(int rc, const QString &what, int file) const
{
    using Kind = StoreError::Kind;
    // Extended codes carry the primary code in their low byte, so every variant of busy or
    // constraint lands in its case below.
    const int primary = rc & 0xff;
    // An index out of range, or -1, still names the file when the connection has only one;
    // otherwise the message lists every file.
    const File *f = file >= 0 && size_t(file) < files.size() ? &files[size_t(file)]
                    : files.size() == 1                       ? &files[0]
                                                              : nullptr;
    const QString name = f ? f->fileName : fileName;
    const QString named = f ? quoted(f->fileName) : namedFiles();
    // Duplicate keys are an expected outcome and are not logged; every other failure writes the
    // engine's own text to the warning stream.
    if (primary != SQLITE_CONSTRAINT) {
        // Without a connection there is no errmsg, so the generic text for the code is used.
        const QString engine = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        qWarning().noquote() << QStringLiteral("Almacén de datos: %1: %2 (%3) [%4]")
                                    .arg(f ? f->fileName : namedFiles(), engine)
                                    .arg(rc)
                                    .arg(what);
    }
    switch (primary) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: {
        QStringList held;
        if (f)
            held << f->fileName;
        else if (db && sqlite3_get_autocommit(db))
            held = heldFiles();
        // Falls back to all attached files, then to the connection's own file name, so held is
        // never empty when the error is built.
        if (held.isEmpty())
            for (const File &each : files)
                held << each.fileName;
        if (held.isEmpty())
            held << fileName;
        QStringList names;
        for (const QString &h : held)
            names << quoted(h);
        const QString text = held.size() == 1
            ? QStringLiteral("Otra estación tiene en uso el archivo %1 y no lo liberó a tiempo; "
                             "no se guardó nada. Intente nuevamente.")
                  .arg(names.first())
            : QStringLiteral("Otra estación tiene en uso los archivos %1 y no los liberó a tiempo; "
                             "no se guardó nada. Intente nuevamente.")
                  .arg(names.join(QStringLiteral(", ")));
        throw StoreError(Kind::Busy, text, held.first());
    }
    case SQLITE_NOTADB:
        // SQLCipher reports a wrong key as not a database, so a file that has or expects a
        // password is reported as a password problem rather than as damage.
        if (f && (!f->password.isEmpty() || (f->def && !f->def->password.isEmpty())))
            throw StoreError(Kind::Password,
                             QStringLiteral("No se puede abrir %1: la contraseña falta o es incorrecta, "
                                            "o el archivo está dañado.")
                                 .arg(named),
                             name);
        throw StoreError(Kind::Damaged,
                         QStringLiteral("El archivo %1 está dañado o no es un archivo de base de datos; no se puede "
                                        "usar. Reemplácelo por el de la última copia de seguridad.")
                             .arg(named),
                         name);
    case SQLITE_CORRUPT:
        throw StoreError(Kind::Damaged,
                         QStringLiteral("El archivo %1 está dañado; no se puede usar. Reemplácelo por el de la "
                                        "última copia de seguridad.")
                             .arg(named),
                         name);
    case SQLITE_CONSTRAINT:
        throw StoreError(Kind::DuplicateKey, QStringLiteral("Ya existe un registro con esa clave en %1.").arg(named),
                         name);
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        throw StoreError(Kind::ReadOnly,
                         QStringLiteral("No se puede escribir en el archivo %1: el archivo o su carpeta son de sólo "
                                        "lectura, o falta permiso; no se guardó nada.")
                             .arg(named),
                         name);
    case SQLITE_FULL:
        throw StoreError(Kind::Engine,
                         QStringLiteral("El disco donde está el archivo %1 está lleno; no se guardó nada.").arg(named),
                         name);
    case SQLITE_CANTOPEN:
        // Storing makes a journal file beside the database file.
        if (f && !folderTakesNewFiles(QFileInfo(f->path).absolutePath()))
            throw StoreError(Kind::ReadOnly,
                             QStringLiteral("No se puede escribir en la carpeta «%1» del archivo %2: es de sólo lectura "
                                            "o falta permiso; no se guardó nada.")
                                 .arg(QDir::toNativeSeparators(QFileInfo(f->path).absolutePath()), named),
                             name);
        [[fallthrough]];
    case SQLITE_IOERR:
        throw StoreError(Kind::Engine,
                         QStringLiteral("No se pudo leer o escribir el archivo %1 (falla del disco o de la red, o "
                                        "falta permiso en su carpeta); no se guardó nada. Intente nuevamente.")
                             .arg(named),
                         name);
    case SQLITE_NOMEM:
        throw StoreError(Kind::Engine,
                         QStringLiteral("Falta memoria para trabajar con el archivo %1; no se guardó nada.").arg(named),
                         name);
    default:
        throw StoreError(Kind::Engine,
                         QStringLiteral("Falló una operación con el archivo %1 (código %2); no se guardó nada.")
                             .arg(named)
                             .arg(rc),
                         name);
    }
}

// Every engine result passes through here, so the wait state is closed right after each call
// whatever the code.
int SqliteDatabase::call(int rc)
{
    endWait();
    return rc;
}

void SqliteDatabase::endWait()
{
    // Resetting both timers makes the next call measure its wait and its running time afresh.
    callStartNs = -1;
    waitStartNs = -1;
    if (!hookTold)
        return;
    hookTold = false;
    inHook = true;
    // The hook hears false only if it was told true during this call; inHook blocks
    // progressHandler from re-entering it.
    callBusyWaitHook(false);
    inHook = false;
}

void SqliteDatabase::exec(const QString &sql, int file)
{
    refuseDuringWait();
    const int rc = call(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr));
    if (rc != SQLITE_OK)
        fail(rc, sql, file);
}

std::unique_ptr<Cursor> SqliteDatabase::prepare(const QString &sql, int file)
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = call(sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt, nullptr));
    if (rc != SQLITE_OK) {
        // Finalizing a null statement does nothing, and fail never returns, so no cursor is made
        // for a failed prepare.
        sqlite3_finalize(stmt);
        fail(rc, sql, file);
    }
    return std::make_unique<SqliteCursor>(*this, stmt);
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::open(const QString &path, const QString &password)
{
    auto d = std::make_unique<SqliteDatabase>();
    d->addFile(path, password);
    return d;
}

void SqliteDatabase::create(const QString &path, const FileDef &def)
{
    const QFileInfo info(path);
    // A temporary object whose destructor closes the connection once the file is built.
    SqliteDatabase impl;
    impl.path = info.absoluteFilePath();
    impl.fileName = info.fileName();
    const int rc = sqlite3_open_v2(impl.path.toUtf8().constData(), &impl.db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK)
        impl.fail(rc, QStringLiteral("create"));
    if (!def.password.isEmpty()) {
        const QByteArray key = def.password.toUtf8();
        // The key is set before anything is written, so the new file is encrypted from its first
        // page.
        sqlite3_key(impl.db, key.constData(), int(key.size()));
    }
    // All tables and indexes are made in one transaction. Index names join the table and index
    // names, so table Articulos with index Codigo gives ix_Articulos_Codigo.
    impl.exec(QStringLiteral("BEGIN"));
    for (const TableDef &t : def.tables) {
        QStringList cols;
        for (const FieldDef &f : t.fields)
            cols << columnDefinition(f);
        impl.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(sqliteName(t.name), cols.join(QStringLiteral(", "))));
        for (const IndexDef &ix : t.indexes)
            impl.exec(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                          .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(),
                               sqliteName(QStringLiteral("ix_") + t.name + QLatin1Char('_') + ix.name),
                               sqliteName(t.name), sqliteName(ix.field)));
    }
    impl.exec(QStringLiteral("COMMIT"));
}

void SqliteDatabase::addFile(const QString &filePath, const QString &password)
{
    const QFileInfo info(filePath);
    File f;
    f.path = info.absoluteFilePath();
    f.fileName = info.fileName();
    f.password = password;
    f.def = fileDef(f.fileName);
    // The new file's position in files, which fail and Statement use to name it.
    const int index = int(files.size());
    QString schema;
    // The first file opens the connection itself as main; the codes, the key and the handlers are
    // set here, and the key must come before the first read.
    if (index == 0) {
        schema = QStringLiteral("main");
        f.qualifier = sqliteName(schema) + QLatin1Char('.');
        path = f.path;
        fileName = f.fileName;
        def = f.def;
        // The file goes into files before the open so that fail can name it if the open fails.
        files.push_back(f);
        const int rc = sqlite3_open_v2(f.path.toUtf8().constData(), &db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK)
            fail(rc, QStringLiteral("open"), 0);
        // Extended codes are turned on for fail to receive; it keeps only their low byte.
        sqlite3_extended_result_codes(db, 1);
        if (!password.isEmpty()) {
            const QByteArray key = password.toUtf8();
            sqlite3_key(db, key.constData(), int(key.size()));
        }
        sqlite3_busy_handler(db, &busyHandler, this);
        sqlite3_progress_handler(db, kProgressSteps, &progressHandler, this);
    } else {
        schema = schemaFor(f.fileName, files);
        f.qualifier = sqliteName(schema) + QLatin1Char('.');
        files.push_back(f);
        try {
            // Every attached file gets its own key, the empty one for a plain
            // file (without KEY the engine would use the main file's).
            Statement attach(*this, QStringLiteral("ATTACH DATABASE ?1 AS ?2 KEY ?3"), index);
            attach.bind(1, f.path);
            attach.bind(2, schema);
            attach.bind(3, password.isEmpty() ? QStringLiteral("") : password);
            attach.step();
        } catch (...) {
            // Removes the entry again, so files only lists attached schemas.
            files.pop_back();
            throw;
        }
    }
    const QString quotedSchema = sqliteName(schema);
    // versionSql is indexed like files; fileVersion reruns this statement by its id.
    versionSql.push_back(statementId(QStringLiteral("PRAGMA %1.data_version").arg(quotedSchema)));
    try {
        // Reading the schema is where a wrong or missing password, or a file
        // that is not a database, shows.
        {
            Statement q(*this, QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(quotedSchema), index);
            q.step();
        }
        // A unit of several files commits atomically only through the rollback
        // journal; a file left in write-ahead mode goes back to it.
        QString mode;
        {
            Statement q(*this, QStringLiteral("PRAGMA %1.journal_mode").arg(quotedSchema), index);
            if (q.step())
                mode = q.column(0).toString();
        }
        // Only a file in write-ahead mode is switched; other modes are left as found.
        if (mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
            exec(QStringLiteral("PRAGMA %1.journal_mode = DELETE").arg(quotedSchema), index);
    } catch (...) {
        // A failed check undoes this file's entries: its version statement, and for an attached
        // file the attachment and its place in files.
        versionSql.pop_back();
        if (index > 0) {
            sqlite3_exec(db, QStringLiteral("DETACH DATABASE %1").arg(quotedSchema).toUtf8().constData(), nullptr,
                         nullptr, nullptr);
            files.pop_back();
        }
        throw;
    }
}

bool SqliteDatabase::fileHasTable(int file, const QString &table)
{
    // The qualifier already ends in a dot. The name matches ignoring case, like the NOCASE text
    // keys.
    Statement q(*this,
                QStringLiteral("SELECT 1 FROM %1sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE")
                    .arg(files[size_t(file)].qualifier),
                file);
    q.bind(1, table);
    return q.step();
}

QStringList SqliteDatabase::fieldsOf(int file, const TableDef &table)
{
    const QString schema = files[size_t(file)].qualifier.chopped(1);
    Statement info(*this, QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, sqliteName(table.name)), file);
    QStringList present;
    while (info.step())
        present << info.column(1).toString().toLower();
    return present;
}

quint64 SqliteDatabase::fileVersion(int file)
{
    // data_version changes when another connection commits to the file, so callers can compare two
    // readings to see outside writes.
    Statement q(*this, versionSql[size_t(file)], file);
    q.step();
    return q.column(0).toULongLong();
}

bool SqliteDatabase::fileWritable(int file)
{
    // The engine opens a file it may not write for reading only.
    const QString schema = files[size_t(file)].qualifier.chopped(1).mid(1).chopped(1);
    return sqlite3_db_readonly(db, schema.toUtf8().constData()) != 1;
}

QString SqliteDatabase::quoteName(const QString &name) const
{
    return sqliteName(name);
}

qint64 SqliteDatabase::insertedOrder(Cursor &, bool)
{
    // Both arguments are ignored; the answer is the rowid of the connection's last insert.
    return sqlite3_last_insert_rowid(db);
}

void SqliteDatabase::beginWork(bool)
{
    // IMMEDIATE takes every file of the connection for writing at once, in
    // the order of the files (the catalogue's order, the same on every
    // workstation, so that two units never wait on each other in a circle).
    const int rc = call(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
    if (rc != SQLITE_OK)
        fail(rc, QStringLiteral("BEGIN"));
}

void SqliteDatabase::commitWork()
{
    const int rc = call(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    if (rc != SQLITE_OK)
        fail(rc, QStringLiteral("COMMIT"));
}

void SqliteDatabase::rollbackWork()
{
    // The result is not checked.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

namespace {

void SqliteCursor::bind(int position, const QVariant &value)
{
    int rc = SQLITE_OK;
    // Invalid and null values are both bound as SQL NULL.
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, position);
    } else {
        switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, position, value.toDouble());
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            // Every integer type is bound as a 64-bit integer.
            rc = sqlite3_bind_int64(m_stmt, position, value.toLongLong());
            break;
        default: {
            const QByteArray utf8 = value.toString().toUtf8();
            // Every other type is bound as UTF-8 text; SQLITE_TRANSIENT makes the engine copy it,
            // since utf8 goes out of scope at the end of this block.
            rc = sqlite3_bind_text(m_stmt, position, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        }
    }
    if (rc != SQLITE_OK)
        m_db.fail(rc, QStringLiteral("bind"), file);
}

bool SqliteCursor::step()
{
    // Goes through call so the wait state ends with every step.
    const int rc = m_db.call(sqlite3_step(m_stmt));
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Any other code, including busy after busyHandler gives up, goes to fail together with the
    // statement's SQL.
    m_db.fail(rc, QString::fromUtf8(sqlite3_sql(m_stmt)), file);
}

QVariant SqliteCursor::column(int i) const
{
    // Converts by the type of the stored value, not the declared type; a blob falls to the default
    // and is read as text.
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, i));
    case SQLITE_NULL:
        return QVariant();
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i));
        // The byte count is passed so that text containing zero bytes is kept whole.
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, i)));
    }
    }
}

FieldKind SqliteCursor::columnKind(int i) const
{
    // Declared TEXT, or any type other than REAL and DATE, ends as Text below.
    const char *t = sqlite3_column_decltype(m_stmt, i);
    const QString decl = t ? QString::fromUtf8(t).toUpper() : QString();
    if (decl == QLatin1String("REAL"))
        return FieldKind::Number;
    if (decl == QLatin1String("DATE"))
        return FieldKind::Date;
    // An expression (count(*), sum(...)) has no declared type: its values say.
    if (decl.isEmpty()) {
        const int type = sqlite3_column_type(m_stmt, i);
        // For example, count(*) yields an integer and so reads as Number; a text or null
        // expression reads as Text.
        if (type == SQLITE_FLOAT || type == SQLITE_INTEGER)
            return FieldKind::Number;
    }
    return FieldKind::Text;
}

} // namespace

} // namespace store
