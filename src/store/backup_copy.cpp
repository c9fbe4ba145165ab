#include "backup_copy.h"

#include "record_store.h"
#include "sqlite_engine.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <filesystem>
#include <system_error>

namespace store {

namespace {

QString passwordOf(const QString &connect)
{
    if (connect.startsWith(QLatin1String(";PWD="), Qt::CaseInsensitive))
        return connect.mid(5);
    return connect;
}

std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

// A plain database file of the engine starts with these 16 bytes; an
// encrypted one has none that can be recognised.
bool hasDatabaseHeader(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    static const QByteArray header("SQLite format 3\0", 16);
    return file.read(header.size()) == header;
}

// Removes the file and the journals the engine could find beside it (a
// journal left beside a new file would be played back into it).
bool removeWithJournals(const QString &path)
{
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
    return !QFileInfo::exists(path) || QFile::remove(path);
}

// The connection the copy is written through: a new file, keyed like the
// source, whose failures are told in the store's words naming `name`.
struct Target {
    SqliteDatabase impl;
    explicit Target(const QString &path, const QString &name, const QString &password)
    {
        impl.path = path;
        impl.fileName = name;
        const int rc = sqlite3_open_v2(path.toUtf8().constData(), &impl.db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK)
            impl.fail(rc, QStringLiteral("backup target"));
        sqlite3_extended_result_codes(impl.db, 1);
        if (!password.isEmpty()) {
            const QByteArray key = password.toUtf8();
            sqlite3_key(impl.db, key.constData(), int(key.size()));
        }
    }
};

} // namespace

DatabaseCopy copyDatabaseFile(const QString &source, const QString &target, const QString &connect)
{
    const QString password = passwordOf(connect);
    // A missing file is told as the record store tells it, below.
    if (password.isEmpty() && QFileInfo(source).isFile() && !hasDatabaseHeader(source))
        return DatabaseCopy::NotADatabase;

    // The source as the record store opens it: its password checked, a
    // journal left by a workstation that stopped half way played back, and
    // the waits for other workstations bounded by busyWaitLimit().
    auto db = Database::open(source, password);
    auto &from = static_cast<SqliteDatabase &>(db->impl());

    const QFileInfo targetInfo(target);
    const QString partial = targetInfo.absoluteFilePath() + QStringLiteral(".~tmp");
    if (!removeWithJournals(partial))
        throw StoreError(StoreError::Kind::ReadOnly,
                         QStringLiteral("No se puede reemplazar el archivo «%1» en «%2»: es de sólo lectura o falta "
                                        "permiso.")
                             .arg(QFileInfo(partial).fileName(), targetInfo.absolutePath()),
                         targetInfo.fileName());
    try {
        {
            Target to(partial, targetInfo.fileName(), password);
            sqlite3_backup *backup = sqlite3_backup_init(to.impl.db, "main", from.db, "main");
            if (!backup)
                to.impl.fail(sqlite3_extended_errcode(to.impl.db), QStringLiteral("backup init"));
            // All pages in one step: the source is read under one read lock,
            // so the copy is the state of one moment. (Copying a few pages at
            // a time starts over whenever another process writes, which a
            // busy till does all the time.) Writers wait meanwhile.
            const int stepped = from.call(sqlite3_backup_step(backup, -1));
            const int finished = sqlite3_backup_finish(backup);
            if (stepped != SQLITE_DONE) {
                const int primary = stepped & 0xff;
                if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOTADB
                    || primary == SQLITE_CORRUPT)
                    from.fail(stepped, QStringLiteral("backup step"), 0);
                to.impl.fail(stepped, QStringLiteral("backup step"));
            }
            if (finished != SQLITE_OK)
                to.impl.fail(finished, QStringLiteral("backup finish"));
            // The copy keeps the rollback journal, as every file of the store.
            to.impl.exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
        }
        db.reset();
        if (!removeWithJournals(target))
            throw StoreError(StoreError::Kind::ReadOnly,
                             QStringLiteral("No se puede reemplazar el archivo «%1» en «%2»: es de sólo lectura o "
                                            "está en uso.")
                                 .arg(targetInfo.fileName(), targetInfo.absolutePath()),
                             targetInfo.fileName());
        std::error_code error;
        std::filesystem::rename(fsPath(partial), fsPath(targetInfo.absoluteFilePath()), error);
        if (error)
            throw StoreError(StoreError::Kind::Engine,
                             QStringLiteral("No se pudo guardar la copia del archivo «%1» en «%2»: %3.")
                                 .arg(targetInfo.fileName(), targetInfo.absolutePath(),
                                      QString::fromLocal8Bit(error.message().c_str())),
                             targetInfo.fileName());
    } catch (...) {
        removeWithJournals(partial);
        throw;
    }
    return DatabaseCopy::Copied;
}

void checkDatabaseFile(const QString &path, const QString &password)
{
    auto db = Database::open(path, password);
    Database::Impl &impl = db->impl();
    QStringList problems;
    {
        Statement check(impl, QStringLiteral("PRAGMA integrity_check"), 0);
        while (check.step())
            problems << check.column(0).toString();
    }
    if (problems == QStringList{QStringLiteral("ok")})
        return;
    qWarning().noquote() << QStringLiteral("Almacén de datos: %1: %2").arg(impl.path, problems.join(QStringLiteral("; ")));
    throw StoreError(StoreError::Kind::Damaged,
                     QStringLiteral("El archivo «%1» está dañado: no pasó la verificación de integridad.")
                         .arg(impl.fileName),
                     impl.fileName);
}

bool isDatabaseCompanion(const QString &path)
{
    static const QRegularExpression companion(QStringLiteral("^(.+)-(journal|wal|shm|mj[0-9A-Fa-f]+)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QFileInfo info(path);
    const QRegularExpressionMatch match = companion.match(info.fileName());
    return match.hasMatch() && QFileInfo(info.dir().filePath(match.captured(1))).isFile();
}

} // namespace store
