/*
 * Database is a thin handle over its engine Impl. open checks that the file exists and hands it to
 * the SQLite engine, openOnServer hands the connection to the server engine, and attach adds more
 * files to the same connection. StoreError carries a kind, a message and a file name. Transaction
 * begins on construction and rolls back unless committed.
 */
#include "record_store.h"

#include "engine.h"
#include "pg_engine.h"
#include "sqlite_engine.h"
#include "store_values.h"

#include <QFileInfo>

namespace store {

using namespace detail;

namespace {

// Takes either form: ";PWD=abc" and "abc" both give "abc", and the prefix is matched ignoring
// case.
QString passwordOf(const QString &connect)
{
    if (connect.startsWith(QLatin1String(";PWD="), Qt::CaseInsensitive))
        return connect.mid(5);
    return connect;
}

} // namespace

// ---------------------------------------------------------------------------
// StoreError

StoreError::StoreError(Kind kind, const QString &message, const QString &file)
    : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message), m_file(file)
{
}

// ---------------------------------------------------------------------------
// Database

Database::Database(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
Database::~Database() = default;

std::unique_ptr<Database> Database::open(const QString &path, const QString &password)
{
    const QFileInfo info(path);
    // A missing path is reported as MissingFile before the engine sees it.
    if (!info.isFile())
        throw StoreError(StoreError::Kind::MissingFile,
                         QStringLiteral("No se encuentra el archivo de base de datos «%1» (%2).")
                             .arg(info.fileName(), info.absoluteFilePath()),
                         info.fileName());
    return std::unique_ptr<Database>(new Database(SqliteDatabase::open(path, passwordOf(password))));
}

std::unique_ptr<Database> Database::openOnServer(const QString &connection, const QString &fileName)
{
    return std::unique_ptr<Database>(new Database(PgDatabase::open(connection, fileName)));
}

void Database::attach(const QString &path, const QString &password)
{
    const QFileInfo info(path);
    // On a server the name is not a path, so only local files are checked for existence.
    if (!d->onServer() && !info.isFile())
        throw StoreError(StoreError::Kind::MissingFile,
                         QStringLiteral("No se encuentra el archivo de base de datos «%1» (%2).")
                             .arg(info.fileName(), info.absoluteFilePath()),
                         info.fileName());
    // Attaching is refused while any transaction is open on the connection.
    if (d->txDepth > 0)
        throw StoreError(StoreError::Kind::Engine,
                         QStringLiteral("No se puede agregar el archivo «%1» en medio de una operación con %2.")
                             .arg(info.fileName(), d->namedFiles()),
                         info.fileName());
    // Names are compared ignoring case, so "opcion.mdb" clashes with an attached "Opcion.mdb".
    for (const Impl::File &f : d->files)
        if (f.fileName.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            throw StoreError(StoreError::Kind::Engine,
                             QStringLiteral("El archivo «%1» ya forma parte de esta conexión.").arg(info.fileName()),
                             info.fileName());
    d->addFile(path, passwordOf(password));
}

void Database::create(const QString &path, const FileDef &def)
{
    const QFileInfo info(path);
    // Any existing file, even an empty one, makes create refuse.
    if (info.exists())
        throw StoreError(StoreError::Kind::Engine,
                         QStringLiteral("El archivo «%1» ya existe; no se sobrescribe.").arg(info.absoluteFilePath()),
                         info.fileName());
    SqliteDatabase::create(path, def);
}

QString Database::path() const { return d->path; }
QString Database::fileName() const { return d->fileName; }

QStringList Database::fileNames() const
{
    QStringList names;
    for (const Impl::File &f : d->files)
        names << f.fileName;
    return names;
}
const FileDef *Database::definition() const { return d->def; }
bool Database::inTransaction() const { return d->txDepth > 0; }
bool Database::onServer() const { return d->onServer(); }

bool Database::hasTable(const QString &table) const
{
    // The test against zero reads a negative index from fileOfTable as no attached file holding
    // the table.
    return d->fileOfTable(table, {}) >= 0;
}

// ---------------------------------------------------------------------------
// Transaction

Transaction::Transaction(Database &db) : m_db(db)
{
    // The engine transaction starts in the constructor, so the transaction lasts as long as the
    // object.
    m_db.impl().begin(true);
    m_open = true;
}

Transaction::~Transaction()
{
    if (m_open)
        m_db.impl().rollback();
}

void Transaction::commit()
{
    if (!m_open)
        return;
    // Cleared before committing, so a commit that throws is not followed by a rollback from the
    // destructor, and a second commit does nothing.
    m_open = false;
    m_db.impl().commit();
}

} // namespace store
