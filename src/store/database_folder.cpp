/*
 * Finds the store's files and opens them, either in a folder, where names match ignoring case so
 * paths written with other casing still work, or by name on a server. open gives one file;
 * openUnit opens several as one connection in catalogue order. check gathers every problem as text
 * instead of stopping at the first. create and createOnServer build every catalogued file and then
 * add the administrator and the statement parameters record. The process-wide current folder is
 * one static object that current() returns and setCurrent overwrites.
 */
#include "database_folder.h"

#include "pg_engine.h"
#include "sqlite_engine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace store {

namespace {

// The static starts with an empty path, so before setCurrent is called, locate finds nothing.
DatabaseFolder &currentFolder()
{
    static DatabaseFolder folder{QString()};
    return folder;
}

// Splits a path written with either separator (a Windows share path
// "\\SERVIDOR\Torvi\Bases" included) into its root and components.
void splitPath(const QString &path, QString &root, QStringList &parts)
{
    // Both separators become '/', whatever the platform's native one is.
    QString p = QDir::fromNativeSeparators(path);
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    root.clear();
    // "\\SERVIDOR\Torvi\Bases" gives root "//SERVIDOR/Torvi/" and parts ["Bases"]; with fewer than
    // two names it is handled as an ordinary path below.
    if (p.startsWith(QLatin1String("//"))) {
        // A share: the server and share names form the root.
        const QStringList all = p.mid(2).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (all.size() >= 2) {
            root = QStringLiteral("//") + all[0] + QLatin1Char('/') + all[1] + QLatin1Char('/');
            parts = all.mid(2);
            return;
        }
    }
    // "C:\Bases" gives root "C:/" and parts ["Bases"]; a relative path is rooted at the current
    // directory.
    if (p.size() >= 2 && p[1] == QLatin1Char(':')) {
        root = p.left(2) + QLatin1Char('/');
        p = p.mid(2);
    } else if (p.startsWith(QLatin1Char('/'))) {
        root = QStringLiteral("/");
    } else {
        root = QDir::currentPath() + QLatin1Char('/');
    }
    parts = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

} // namespace

// Walks the path one component at a time. A component that exists as written is kept; otherwise
// the first directory entry equal to it ignoring case is used. An empty string is returned as soon
// as a component has no match, so on disk "/data/Bases/Opcion.mdb" resolves from
// "/data/BASES/opcion.mdb", while a missing folder gives empty.
QString resolveCaseInsensitive(const QString &path)
{
    QString root;
    QStringList parts;
    splitPath(path, root, parts);
    QString current = root;
    for (int i = 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        QString candidate = current + part;
        if (!QFileInfo::exists(candidate)) {
            const QDir dir(current);
            const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            QString found;
            for (const QString &e : entries)
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    found = e;
                    break;
                }
            if (found.isEmpty())
                return {};
            candidate = current + found;
        }
        // A separator is added between components but not after the last one.
        current = candidate + (i + 1 < parts.size() ? QStringLiteral("/") : QString());
    }
    return QDir::cleanPath(current);
}

DatabaseFolder::DatabaseFolder(const QString &path) : m_path(path) {}

DatabaseFolder DatabaseFolder::onServer(const QString &connection)
{
    DatabaseFolder folder{QString()};
    folder.m_connection = connection;
    folder.m_server = true;
    return folder;
}

QString DatabaseFolder::describe() const
{
    if (m_server)
        return QStringLiteral("el servidor de bases de datos ") + PgDatabase::describe(m_connection);
    return QStringLiteral("la carpeta «%1»").arg(QDir::toNativeSeparators(m_path));
}

QString DatabaseFolder::locate(const QString &fileName) const
{
    // On a server a file is named, not found: the catalogue's spelling.
    if (m_server) {
        const FileDef *def = fileDef(fileName);
        return def ? def->fileName : QString();
    }
    if (m_path.isEmpty())
        return {};
    // The folder is resolved again on every call, so changes on disk are seen.
    const QString folder = resolveCaseInsensitive(m_path);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    // An exact name avoids listing the folder.
    const QString direct = folder + QLatin1Char('/') + fileName;
    if (QFileInfo(direct).isFile())
        return direct;
    // Otherwise the first entry equal to the name ignoring case is taken.
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &e : entries)
        if (e.compare(fileName, Qt::CaseInsensitive) == 0)
            return folder + QLatin1Char('/') + e;
    return {};
}

QString DatabaseFolder::locateOrThrow(const QString &fileName) const
{
    const QString path = locate(fileName);
    if (!path.isEmpty())
        return path;
    // Resolved again only to tell a missing folder apart from a missing file in the message.
    const QString folder = resolveCaseInsensitive(m_path);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        throw StoreError(StoreError::Kind::MissingFile,
                         QStringLiteral("No se encuentra la carpeta de bases de datos «%1» (buscando «%2»).")
                             .arg(QDir::toNativeSeparators(m_path), fileName),
                         fileName);
    throw StoreError(StoreError::Kind::MissingFile,
                     QStringLiteral("No se encuentra el archivo «%1» en la carpeta de bases de datos «%2».")
                         .arg(fileName, QDir::toNativeSeparators(m_path)),
                     fileName);
}

std::unique_ptr<Database> DatabaseFolder::open(const QString &fileName) const
{
    if (m_server)
        return Database::openOnServer(m_connection, fileName);
    const QString path = locateOrThrow(fileName);
    // The password comes from the catalogue; a file the catalogue lacks is opened without one.
    const FileDef *def = fileDef(fileName);
    return Database::open(path, def ? def->password : QString());
}

std::unique_ptr<Database> DatabaseFolder::openUnit(const QStringList &fileNames) const
{
    // The catalogue's order, whatever the order given: the order in which
    // the files are locked, and in which plain table names are looked up.
    QStringList ordered;
    for (const FileDef &f : catalogue())
        for (const QString &name : fileNames)
            if (name.compare(f.fileName, Qt::CaseInsensitive) == 0) {
                ordered << f.fileName;
                break;
            }
    // Names the catalogue lacks follow, in the order given, with repeats dropped; each catalogued
    // file appears once because the inner loop stops at its first match.
    for (const QString &name : fileNames)
        if (!fileDef(name) && !ordered.contains(name, Qt::CaseInsensitive))
            ordered << name;
    if (ordered.isEmpty())
        throw StoreError(StoreError::Kind::MissingFile,
                         QStringLiteral("No se indicó ningún archivo de la carpeta de bases de datos «%1».")
                             .arg(QDir::toNativeSeparators(m_path)));
    std::unique_ptr<Database> db;
    if (m_server) {
        for (const QString &name : ordered) {
            // The first file opens the connection and the others are attached to it in order.
            if (!db)
                db = Database::openOnServer(m_connection, name);
            else
                db->attach(name);
        }
        return db;
    }
    for (const QString &name : ordered) {
        const QString path = locateOrThrow(name);
        const FileDef *def = fileDef(name);
        const QString password = def ? def->password : QString();
        if (!db)
            db = Database::open(path, password);
        else
            db->attach(path, password);
    }
    return db;
}

QStringList DatabaseFolder::check() const
{
    QStringList problems;
    if (!m_server) {
        const QString folder = resolveCaseInsensitive(m_path);
        if (m_path.isEmpty() || folder.isEmpty() || !QFileInfo(folder).isDir()) {
            problems << QStringLiteral("No se encuentra la carpeta de bases de datos «%1».")
                            .arg(QDir::toNativeSeparators(m_path));
            return problems;
        }
        // A real attempt says whether the folder takes the journal files, on
        // every platform and whatever the rights of whoever runs the program.
        if (!folderTakesNewFiles(folder))
            problems << QStringLiteral("No se puede escribir en la carpeta de bases de datos «%1»: es de sólo "
                                       "lectura o falta permiso, y sin ella no se puede guardar nada.")
                            .arg(QDir::toNativeSeparators(folder));
    }
    const QString notWritable = m_server
        ? QStringLiteral("El usuario del servidor de bases de datos no puede escribir en el archivo «%1».")
        : QStringLiteral("No se puede escribir en el archivo «%1» de la carpeta de bases de datos: es de sólo "
                         "lectura o falta permiso.");
    // Every catalogued file is opened and every table is opened in a view; each failure adds its
    // message and checking goes on, so the list names all problems found.
    for (const FileDef &f : catalogue()) {
        try {
            auto db = open(f.fileName);
            if (!db->impl().fileWritable(0))
                problems << notWritable.arg(f.fileName);
            for (const TableDef &t : f.tables) {
                try {
                    // Building the view is the test; it is dropped at once.
                    TableView view(*db, t.name);
                } catch (const StoreError &e) {
                    problems << e.message();
                }
            }
        } catch (const StoreError &e) {
            problems << e.message();
            // A server that cannot be reached or refuses the login says so
            // once, not once per file.
            if (m_server
                && (e.kind() == StoreError::Kind::Password
                    || (e.kind() == StoreError::Kind::MissingFile && !e.message().contains(QLatin1String("esquema")))))
                break;
        }
    }
    return problems;
}

namespace {

// What every new shop holds: the administrator and the one record of the
// statement parameters.
void fillNewShop(const DatabaseFolder &folder)
{
    // The administrator who can log in and register the other users.
    auto db = folder.open(files::Opcion);
    // The administrator record, so the first login is possible in a new shop.
    TableView users(*db, QStringLiteral("Usuarios"));
    users.addNew();
    users.setValue(QStringLiteral("usuario"), QStringLiteral("ADMIN"));
    users.setValue(QStringLiteral("contrasena"), QStringLiteral("KIVOR"));
    users.setValue(QStringLiteral("descripcion"), QStringLiteral("ADMINISTRADOR"));
    users.setValue(QStringLiteral("internet"), QStringLiteral("No"));
    users.update();

    // The statement parameters table always holds its one record.
    auto accounts = folder.open(files::CtasCtes);
    TableView params(*accounts, QStringLiteral("Consultas"));
    params.addNew();
    params.setValue(QStringLiteral("cod_cli"), QString());
    params.update();
}

} // namespace

void DatabaseFolder::createEmpty() const
{
    if (m_server) {
        PgDatabase::createShop(m_connection);
        return;
    }
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(m_path))
        throw StoreError(StoreError::Kind::Engine,
                         QStringLiteral("No se pudo crear la carpeta «%1».").arg(QDir::toNativeSeparators(m_path)));
    // Every file is checked before any is created, so an existing file leaves the folder
    // untouched.
    for (const FileDef &f : catalogue())
        if (!locate(f.fileName).isEmpty())
            throw StoreError(StoreError::Kind::Engine,
                             QStringLiteral("La carpeta «%1» ya tiene el archivo «%2»; no se sobrescribe.")
                                 .arg(QDir::toNativeSeparators(m_path), f.fileName),
                             f.fileName);
    for (const FileDef &f : catalogue())
        Database::create(QDir(m_path).filePath(f.fileName), f);
}

void DatabaseFolder::create(const QString &path)
{
    // The files must be created first: fillNewShop opens them through the same folder.
    const DatabaseFolder folder(path);
    folder.createEmpty();
    fillNewShop(folder);
}

void DatabaseFolder::createOnServer(const QString &connection)
{
    const DatabaseFolder server = onServer(connection);
    server.createEmpty();
    fillNewShop(server);
}

void DatabaseFolder::removeFiles() const
{
    if (m_server) {
        PgDatabase::dropShop(m_connection);
        return;
    }
    for (const FileDef &f : catalogue()) {
        const QString path = locate(f.fileName);
        if (path.isEmpty())
            continue;
        // Journals are removed before their file so none is left to be played back into a new file
        // of that name.
        for (const char *suffix : {"-journal", "-wal", "-shm"})
            QFile::remove(path + QLatin1String(suffix));
        // Stops at the first file that cannot be removed; files already removed stay removed.
        if (!QFile::remove(path))
            throw StoreError(StoreError::Kind::ReadOnly,
                             QStringLiteral("No se puede borrar el archivo «%1» de la carpeta «%2»: es de sólo "
                                            "lectura o está en uso.")
                                 .arg(f.fileName, QDir::toNativeSeparators(m_path)),
                             f.fileName);
    }
}

long long DatabaseFolder::countRecords(bool *anyFile) const
{
    // anyFile must point to a bool: locally it is set false, then true once any catalogued file is
    // found.
    if (m_server)
        return PgDatabase::shopRecords(m_connection, anyFile);
    *anyFile = false;
    long long records = 0;
    for (const FileDef &f : catalogue()) {
        if (locate(f.fileName).isEmpty())
            continue;
        *anyFile = true;
        auto db = open(f.fileName);
        // Tables the file lacks are skipped rather than failing the count.
        for (const TableDef &t : f.tables)
            if (db->hasTable(t.name))
                records += TableView(*db, t.name).recordCount();
    }
    return records;
}

const DatabaseFolder &DatabaseFolder::current()
{
    return currentFolder();
}

void DatabaseFolder::setCurrent(const QString &path)
{
    // current() returns a reference to this same object, so references taken earlier see the new
    // folder.
    currentFolder() = DatabaseFolder(path);
}

void DatabaseFolder::setCurrent(const DatabaseFolder &folder)
{
    currentFolder() = folder;
}

} // namespace store
