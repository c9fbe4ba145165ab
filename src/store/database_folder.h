#pragma once

#include "record_store.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace store {

// The database folder of a workstation: the folder holding the eight files.
// File names (and the folder's own path) are found without regard to letter
// case. Nothing is ever created here except by create().
//
// A shop with several tills keeps the same files on a database server
// instead (onServer()): every call below works alike there, the files being
// named, not found by path.
class DatabaseFolder {
public:
    explicit DatabaseFolder(const QString &path);
    // The shop's files on a database server; `connection` as for
    // Database::openOnServer.
    static DatabaseFolder onServer(const QString &connection);

    // The folder's path; empty on a server.
    QString path() const { return m_path; }
    bool isServer() const { return m_server; }
    // The connection text (on a server). It may hold a password: never show it.
    QString connection() const { return m_connection; }
    // Where the files are, for messages: "la carpeta «C:\Torvi\Bases»" or
    // "el servidor de bases de datos «host:5432», base «torvi»".
    QString describe() const;

    // The existing file of that name, found without regard to letter case
    // (the folder's path components too); empty when there is none. On a
    // server: the name of the shop's file as the catalogue spells it.
    QString locate(const QString &fileName) const;

    // Opens one of the shop's files with the password the catalogue gives
    // it. Throws StoreError naming the file when it is missing or cannot be
    // opened.
    std::unique_ptr<Database> open(const QString &fileName) const;

    // Opens several files of the folder as one unit (Database::attach), each
    // with its catalogue password, for work that changes records in more
    // than one file: a Transaction on it commits every file together or
    // none, and views and queries name tables plainly. The files are held
    // in the catalogue's order whatever the order given (Opcion, Articulos,
    // Rubros, Clientes, Proveedores, CtasCtes, Tickets, Pagos): a plain table
    // name means the first of them that has it, so CtasCtes and CtasCtes1
    // mean those of CtasCtes.mdb when Tickets.mdb is in the unit too; a
    // TableView or OrderedList reaches the other by naming its file. Throws
    // StoreError naming the file that is missing or cannot be opened.
    //   openUnit({files::CtasCtes, files::Clientes, files::Articulos})
    std::unique_ptr<Database> openUnit(const QStringList &fileNames) const;

    // Checks the folder, every file and every table and field of the
    // catalogue; returns one clear Spanish sentence per problem, naming the
    // folder or file (empty when the folder is sound): a missing folder or
    // file, a folder or file that cannot be written, a wrong password, a
    // damaged file, a missing table or field.
    QStringList check() const;

    // Creates the folder (if needed) and every file of the catalogue with
    // its tables, the two password files encrypted, and the ADMIN user.
    // Throws StoreError when a file of the catalogue already exists there.
    static void create(const QString &path);
    // The same on a server: every file becomes a schema of the connection's
    // database (which must exist, with a role allowed to create schemas).
    // Throws StoreError when the shop's files are there already.
    static void createOnServer(const QString &connection);
    // Creates the files here (folder or server) with their tables and
    // nothing in them. Throws as create() and createOnServer() do.
    void createEmpty() const;
    // Removes the shop's files here with everything they hold (for a copy
    // that replaces them).
    void removeFiles() const;
    // Whether any file of the shop is here, and how many records its tables
    // hold together.
    long long countRecords(bool *anyFile) const;

    // The folder this workstation works on (set at start-up).
    static const DatabaseFolder &current();
    static void setCurrent(const QString &path);
    static void setCurrent(const DatabaseFolder &folder);

private:
    QString locateOrThrow(const QString &fileName) const;

    QString m_path;
    QString m_connection;
    bool m_server = false;
};

// Resolves a path whose components may differ in letter case from the ones
// on disk; returns the path as it exists, or empty when a component is
// missing.
QString resolveCaseInsensitive(const QString &path);

} // namespace store
