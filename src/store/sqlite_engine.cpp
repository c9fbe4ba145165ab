#include "sqlite_engine.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryFile>
#include <chrono>
#include <thread>

namespace store {

namespace {

BusyWaitHook g_busyHook;
std::atomic<qint64> g_busyLimitMs{60000};

// Called by the engine while a file it needs is locked by another
// connection: tells the hook, sleeps a little and asks to try again, until
// the engine call has waited for the limit.
int busyHandler(void *context, int count)
{
    auto *d = static_cast<Database::Impl *>(context);
    const qint64 limitNs = g_busyLimitMs.load() * 1000000;
    if (d->waitStartNs < 0)
        d->waitStartNs = monotonicNs();
    if (monotonicNs() - d->waitStartNs >= limitNs)
        return 0;
    if (g_busyHook) {
        d->hookTold = true;
        d->inHook = true;
        try {
            g_busyHook(true);
        } catch (...) {
            // The hook runs inside the engine: nothing may be thrown through it.
        }
        d->inHook = false;
    }
    static constexpr int kDelaysMs[] = {1, 2, 5};
    const int delayMs = count < 3 ? kDelaysMs[count] : 10;
    const qint64 leftMs = (limitNs - (monotonicNs() - d->waitStartNs)) / 1000000;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::clamp<qint64>(leftMs, 1, delayMs)));
    return 1;
}

QString quoted(const QString &fileName)
{
    return QStringLiteral("«") + fileName + QStringLiteral("»");
}

QString schemaFor(const QString &fileName, const std::vector<Database::Impl::File> &files)
{
    QString base = QFileInfo(fileName).completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("archivo");
    auto taken = [&](const QString &name) {
        if (name.compare(QLatin1String("main"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("temp"), Qt::CaseInsensitive) == 0)
            return true;
        for (const auto &f : files)
            if (f.schema.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    QString schema = base;
    for (int n = 2; taken(schema); ++n)
        schema = base + QString::number(n);
    return schema;
}

} // namespace

void setBusyWaitHook(BusyWaitHook hook)
{
    g_busyHook = std::move(hook);
}

void setBusyWaitLimit(std::chrono::milliseconds limit)
{
    g_busyLimitMs = std::max<qint64>(0, limit.count());
}

std::chrono::milliseconds busyWaitLimit()
{
    return std::chrono::milliseconds(g_busyLimitMs.load());
}

bool folderTakesNewFiles(const QString &folder)
{
    QTemporaryFile probe(folder + QStringLiteral("/~torvi-XXXXXX.tmp"));
    return probe.open();
}

qint64 monotonicNs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.nsecsElapsed();
}

QString quoteName(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

Database::Impl::~Impl()
{
    for (const Cached &c : statements)
        sqlite3_finalize(c.stmt);
    if (db)
        sqlite3_close(db);
}

QString Database::Impl::namedFiles() const
{
    QStringList names;
    for (const File &f : files)
        names << quoted(f.fileName);
    if (names.isEmpty())
        names << quoted(fileName);
    return names.join(QStringLiteral(", "));
}

QStringList Database::Impl::heldFiles() const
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
            sqlite3_exec(probe, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        sqlite3_close(probe);
    }
    return held;
}

void Database::Impl::fail(int rc, const QString &what, int file) const
{
    using Kind = StoreError::Kind;
    const int primary = rc & 0xff;
    const File *f = file >= 0 && size_t(file) < files.size() ? &files[size_t(file)]
                    : files.size() == 1                       ? &files[0]
                                                              : nullptr;
    const QString name = f ? f->fileName : fileName;
    const QString named = f ? quoted(f->fileName) : namedFiles();
    if (primary != SQLITE_CONSTRAINT) {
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

int Database::Impl::call(int rc)
{
    endWait();
    return rc;
}

void Database::Impl::endWait()
{
    if (waitStartNs < 0)
        return;
    waitStartNs = -1;
    if (!hookTold)
        return;
    hookTold = false;
    if (g_busyHook) {
        inHook = true;
        try {
            g_busyHook(false);
        } catch (...) {
        }
        inHook = false;
    }
}

void Database::Impl::refuseDuringWait() const
{
    if (inHook)
        throw StoreError(StoreError::Kind::Busy,
                         QStringLiteral("El archivo %1 está esperando a otra estación; intente nuevamente en un momento.")
                             .arg(namedFiles()),
                         fileName);
}

int Database::Impl::statementId(const QString &sql)
{
    auto it = statementIds.constFind(sql);
    if (it != statementIds.constEnd())
        return it.value();
    const int id = int(statements.size());
    statements.push_back({sql, nullptr, false});
    statementIds.insert(sql, id);
    return id;
}

sqlite3_stmt *Database::Impl::acquire(int id, int file)
{
    refuseDuringWait();
    Cached &c = statements[size_t(id)];
    if (c.stmt && !c.inUse) {
        c.inUse = true;
        return c.stmt;
    }
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = c.sql.toUtf8();
    const int rc = call(sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt, nullptr));
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        fail(rc, c.sql, file);
    }
    // A statement already in use by an outer caller gets a transient twin.
    if (!c.stmt) {
        c.stmt = stmt;
        c.inUse = true;
    }
    return stmt;
}

void Database::Impl::release(int id, sqlite3_stmt *stmt)
{
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    Cached &c = statements[size_t(id)];
    if (c.stmt == stmt)
        c.inUse = false;
    else
        sqlite3_finalize(stmt);
}

void Database::Impl::exec(const QString &sql, int file)
{
    refuseDuringWait();
    const int rc = call(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr));
    if (rc != SQLITE_OK)
        fail(rc, sql, file);
}

void Database::Impl::addFile(const QString &filePath, const QString &password)
{
    const QFileInfo info(filePath);
    File f;
    f.path = info.absoluteFilePath();
    f.fileName = info.fileName();
    f.password = password;
    f.def = fileDef(f.fileName);
    const int index = int(files.size());
    if (index == 0) {
        f.schema = QStringLiteral("main");
        f.quotedSchema = quoteName(f.schema);
        path = f.path;
        fileName = f.fileName;
        def = f.def;
        files.push_back(f);
        const int rc = sqlite3_open_v2(f.path.toUtf8().constData(), &db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK)
            fail(rc, QStringLiteral("open"), 0);
        sqlite3_extended_result_codes(db, 1);
        if (!password.isEmpty()) {
            const QByteArray key = password.toUtf8();
            sqlite3_key(db, key.constData(), int(key.size()));
        }
        sqlite3_busy_handler(db, &busyHandler, this);
    } else {
        f.schema = schemaFor(f.fileName, files);
        f.quotedSchema = quoteName(f.schema);
        files.push_back(f);
        try {
            // Every attached file gets its own key, the empty one for a plain
            // file (without KEY the engine would use the main file's).
            Statement attach(*this, QStringLiteral("ATTACH DATABASE ?1 AS ?2 KEY ?3"), index);
            attach.bind(1, f.path);
            attach.bind(2, f.schema);
            attach.bind(3, password.isEmpty() ? QStringLiteral("") : password);
            attach.step();
        } catch (...) {
            files.pop_back();
            throw;
        }
    }
    File &added = files.back();
    added.versionSql = statementId(QStringLiteral("PRAGMA %1.data_version").arg(added.quotedSchema));
    try {
        // Reading the schema is where a wrong or missing password, or a file
        // that is not a database, shows.
        {
            Statement q(*this, QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(added.quotedSchema), index);
            q.step();
        }
        // A unit of several files commits atomically only through the rollback
        // journal; a file left in write-ahead mode goes back to it.
        QString mode;
        {
            Statement q(*this, QStringLiteral("PRAGMA %1.journal_mode").arg(added.quotedSchema), index);
            if (q.step())
                mode = q.column(0).toString();
        }
        if (mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
            exec(QStringLiteral("PRAGMA %1.journal_mode = DELETE").arg(added.quotedSchema), index);
    } catch (...) {
        if (index > 0) {
            sqlite3_exec(db, QStringLiteral("DETACH DATABASE %1").arg(added.quotedSchema).toUtf8().constData(), nullptr,
                         nullptr, nullptr);
            files.pop_back();
        }
        throw;
    }
}

int Database::Impl::fileOfTable(const QString &table, const QString &wanted)
{
    for (int i = 0; i < int(files.size()); ++i) {
        const File &f = files[size_t(i)];
        if (!wanted.isEmpty() && f.fileName.compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        Statement q(*this,
                    QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE")
                        .arg(f.quotedSchema),
                    i);
        q.bind(1, table);
        if (q.step())
            return i;
    }
    return -1;
}

quint64 Database::Impl::version(int file)
{
    File &f = files[size_t(file)];
    Statement q(*this, f.versionSql, file);
    q.step();
    f.lastDataVersion = q.column(0).toULongLong();
    return knownVersion(file);
}

void Database::Impl::begin()
{
    if (txDepth > 0) {
        ++txDepth;
        return;
    }
    refuseDuringWait();
    txRollbackOnly = false;
    // IMMEDIATE takes every file of the connection for writing at once, in
    // the order of the files (the catalogue's order, the same on every
    // workstation, so that two units never wait on each other in a circle).
    const int rc = call(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
    if (rc != SQLITE_OK)
        fail(rc, QStringLiteral("BEGIN"));
    txDepth = 1;
}

void Database::Impl::commit()
{
    if (txDepth <= 0)
        return;
    if (--txDepth > 0)
        return;
    auto rolledBack = [this] {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        // What the views hold of this transaction's writes is gone.
        ++localWrites;
        ++g_processWrites;
    };
    if (txRollbackOnly) {
        rolledBack();
        throw StoreError(StoreError::Kind::Engine,
                         QStringLiteral("Una parte de la operación falló en %1; no se guardó nada.").arg(namedFiles()),
                         fileName);
    }
    const int rc = call(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    if (rc != SQLITE_OK) {
        rolledBack();
        fail(rc, QStringLiteral("COMMIT"));
    }
}

void Database::Impl::rollback()
{
    if (txDepth <= 0)
        return;
    if (--txDepth > 0) {
        txRollbackOnly = true;
        return;
    }
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    // What the views hold of this transaction's writes is gone.
    ++localWrites;
    ++g_processWrites;
}

Statement::Statement(Database::Impl &db, const QString &sql, int file)
    : Statement(db, db.statementId(sql), file)
{
}

Statement::Statement(Database::Impl &db, int id, int file)
    : m_db(db), m_id(id), m_file(file), m_stmt(db.acquire(id, file))
{
}

Statement::~Statement()
{
    m_db.release(m_id, m_stmt);
}

void Statement::bind(int position, const QVariant &value)
{
    int rc = SQLITE_OK;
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
            rc = sqlite3_bind_int64(m_stmt, position, value.toLongLong());
            break;
        default: {
            const QByteArray utf8 = value.toString().toUtf8();
            rc = sqlite3_bind_text(m_stmt, position, utf8.constData(), int(utf8.size()),
                                   SQLITE_TRANSIENT);
        }
        }
    }
    if (rc != SQLITE_OK)
        m_db.fail(rc, QStringLiteral("bind"), m_file);
}

bool Statement::step()
{
    const int rc = m_db.call(sqlite3_step(m_stmt));
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    m_db.fail(rc, QString::fromUtf8(sqlite3_sql(m_stmt)), m_file);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QVariant Statement::column(int i) const
{
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, i));
    case SQLITE_NULL:
        return QVariant();
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, i)));
    }
    }
}

int Statement::columnType(int i) const
{
    return sqlite3_column_type(m_stmt, i);
}

QString Statement::columnName(int i) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, i));
}

QString Statement::columnDeclType(int i) const
{
    const char *t = sqlite3_column_decltype(m_stmt, i);
    return t ? QString::fromUtf8(t) : QString();
}

} // namespace store
