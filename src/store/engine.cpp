/*
 * Implements the engine-independent half of Database::Impl and Statement: a process-wide busy-wait
 * hook and limit, a cache of prepared cursors numbered by statementId() and lent out by acquire()
 * and release(), and a nesting transaction counter. begin(), commit() and rollback() reach the
 * engine's beginWork(), commitWork() and rollbackWork() only at the outermost level; inner levels
 * only count or spoil the unit. A Statement acquires its cursor when built and releases it when
 * destroyed, so each use of a cursor is scoped. After a rollback, localWrites and g_processWrites
 * are raised so views stop trusting what they read of the undone writes.
 */
#include "engine.h"

#include <QElapsedTimer>

namespace store {

namespace {

// Empty until setBusyWaitHook is called; callBusyWaitHook then does nothing and hasBusyWaitHook is
// false.
BusyWaitHook g_busyHook;
// Kept in milliseconds; 60000 holds until setBusyWaitLimit changes it.
std::atomic<qint64> g_busyLimitMs{60000};

} // namespace

void setBusyWaitHook(BusyWaitHook hook)
{
    g_busyHook = std::move(hook);
}

void setBusyWaitLimit(std::chrono::milliseconds limit)
{
    // A negative limit is stored as 0.
    g_busyLimitMs = std::max<qint64>(0, limit.count());
}

std::chrono::milliseconds busyWaitLimit()
{
    return std::chrono::milliseconds(g_busyLimitMs.load());
}

bool hasBusyWaitHook()
{
    return bool(g_busyHook);
}

void callBusyWaitHook(bool waiting)
{
    if (!g_busyHook)
        return;
    try {
        g_busyHook(waiting);
    } catch (...) {
        // The hook runs inside an engine call: nothing may be thrown through it.
    }
}

qint64 monotonicNs()
{
    // Started once, on the first call, so every value counts from the same moment and only the
    // difference between two calls means anything.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.nsecsElapsed();
}

QString quotedFileName(const QString &fileName)
{
    return QStringLiteral("«") + fileName + QStringLiteral("»");
}

Database::Impl::~Impl() = default;

// Names every file of the unit, or the main file when `files` is still empty.
QString Database::Impl::namedFiles() const
{
    QStringList names;
    for (const File &f : files)
        names << quotedFileName(f.fileName);
    if (names.isEmpty())
        names << quotedFileName(fileName);
    return names.join(QStringLiteral(", "));
}

void Database::Impl::refuseDuringWait() const
{
    // The engine sets inHook around each call of the waiting hook, so a call made from inside the
    // hook on this connection throws Busy instead of running.
    if (inHook)
        throw StoreError(StoreError::Kind::Busy,
                         QStringLiteral("El archivo %1 está esperando a otra estación; intente nuevamente en un momento.")
                             .arg(namedFiles()),
                         fileName);
}

int Database::Impl::statementId(const QString &sql)
{
    // The same text always gives the same number: a second Statement built on a text already seen
    // reuses its id and its cached cursor.
    auto it = statementIds.constFind(sql);
    if (it != statementIds.constEnd())
        return it.value();
    const int id = int(statements.size());
    statements.push_back({sql, nullptr, false});
    statementIds.insert(sql, id);
    return id;
}

Cursor *Database::Impl::acquire(int id, int file, std::unique_ptr<Cursor> &twin)
{
    refuseDuringWait();
    Cached &c = statements[size_t(id)];
    // The cached cursor is free: lend it, retargeted to `file`, which only names the file in
    // failure messages.
    if (c.cursor && !c.inUse) {
        c.inUse = true;
        c.cursor->file = file;
        return c.cursor.get();
    }
    // Either nothing is cached yet, or the cached cursor is lent to an outer caller still stepping
    // through the same statement. If prepare throws, the cache is unchanged.
    std::unique_ptr<Cursor> made = prepare(c.sql, file);
    made->file = file;
    if (!c.cursor) {
        c.cursor = std::move(made);
        c.inUse = true;
        return c.cursor.get();
    }
    // A statement already in use by an outer caller gets a transient twin.
    twin = std::move(made);
    return twin.get();
}

void Database::Impl::release(int id, Cursor *cursor)
{
    // Reset so that the next borrower binds afresh. A twin is not in the cache, so only the cached
    // cursor's flag is cleared.
    cursor->reset();
    Cached &c = statements[size_t(id)];
    if (c.cursor.get() == cursor)
        c.inUse = false;
}

int Database::Impl::fileOfTable(const QString &table, const QString &wanted)
{
    // Files are searched from [0] on, so the first one that has the table wins. With `wanted`
    // given, only the file of that name (in any letter case) is tried.
    for (int i = 0; i < int(files.size()); ++i) {
        const File &f = files[size_t(i)];
        if (!wanted.isEmpty() && f.fileName.compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        if (fileHasTable(i, table))
            return i;
    }
    return -1;
}

quint64 Database::Impl::version(int file)
{
    // For example, lastVersion 3 and localWrites 5 give (3 << 32) ^ 5. A new file version or a
    // local rollback both change the result.
    files[size_t(file)].lastVersion = fileVersion(file);
    return knownVersion(file);
}

void Database::Impl::begin(bool unit)
{
    // A nested begin only counts; the engine sees a single unit of work.
    if (txDepth > 0) {
        ++txDepth;
        return;
    }
    refuseDuringWait();
    // A new outermost transaction starts unspoiled. If beginWork throws, txDepth stays 0.
    txRollbackOnly = false;
    beginWork(unit);
    txDepth = 1;
}

void Database::Impl::commit()
{
    if (txDepth <= 0)
        return;
    // Only the commit matching the outermost begin reaches the engine.
    if (--txDepth > 0)
        return;
    auto rolledBack = [this] {
        rollbackWork();
        // What the views hold of this transaction's writes is gone.
        ++localWrites;
        ++g_processWrites;
    };
    // An inner rollback spoiled the unit, so the outermost commit undoes everything and throws.
    // txDepth is already 0 here.
    if (txRollbackOnly) {
        rolledBack();
        throw StoreError(StoreError::Kind::Engine,
                         QStringLiteral("Una parte de la operación falló en %1; no se guardó nada.").arg(namedFiles()),
                         fileName);
    }
    // If commitWork throws, the work is rolled back and the same error is thrown on.
    try {
        commitWork();
    } catch (...) {
        rolledBack();
        throw;
    }
}

void Database::Impl::rollback()
{
    if (txDepth <= 0)
        return;
    // An inner level cannot undo just its own part: it marks the whole unit, and the outermost
    // commit() will then throw.
    if (--txDepth > 0) {
        txRollbackOnly = true;
        return;
    }
    rollbackWork();
    // What the views hold of this transaction's writes is gone.
    ++localWrites;
    ++g_processWrites;
}

Statement::Statement(Database::Impl &db, const QString &sql, int file)
    : Statement(db, db.statementId(sql), file)
{
}

// m_twin is declared before m_cursor, so it already exists when acquire() fills it during this
// initializer.
Statement::Statement(Database::Impl &db, int id, int file)
    : m_db(db), m_id(id), m_cursor(db.acquire(id, file, m_twin))
{
}

Statement::~Statement()
{
    // This runs before the members are destroyed, so a twin is still alive when it is reset.
    m_db.release(m_id, m_cursor);
}

} // namespace store
