#pragma once

#include "record_store.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace store {

// The database folder of a workstation: the folder holding the eight files.
// File names (and the folder's own path) are found without regard to letter
// case. Nothing is ever created here except by create().
class DatabaseFolder {
public:
    explicit DatabaseFolder(const QString &path);

    QString path() const { return m_path; }

    // The existing file of that name, found without regard to letter case
    // (the folder's path components too); empty when there is none.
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
    // its tables, the two password files encrypted. Throws StoreError when a
    // file of the catalogue already exists there.
    static void create(const QString &path);

    // The folder this workstation works on (set at start-up).
    static const DatabaseFolder &current();
    static void setCurrent(const QString &path);

private:
    QString locateOrThrow(const QString &fileName) const;

    QString m_path;
};

// Resolves a path whose components may differ in letter case from the ones
// on disk; returns the path as it exists, or empty when a component is
// missing.
QString resolveCaseInsensitive(const QString &path);

} // namespace store
