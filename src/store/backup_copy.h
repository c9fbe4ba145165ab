#pragma once

#include <QString>

// Copying database files while workstations keep working on them: what a
// backup of the database folder needs from the record store.
namespace store {

enum class DatabaseCopy {
    Copied,        // the file was copied as a database
    NotADatabase,  // not a database file of the store: nothing was copied
};

// Copies the database file `source` into `target` as one consistent
// snapshot: what was committed at one moment, whole documents only, even
// while other workstations or processes write to it (they wait for the
// moment the snapshot needs, up to busyWaitLimit()). The copy keeps the
// source's password (`password`: the password or ";PWD=password"; empty
// for a plain file) and the rollback journal. `target` is replaced only
// once the copy is whole; a file of that name is left as it was when the
// copy fails. Returns NotADatabase, copying nothing, for a file given
// without password that is not a database file of the store (empty files
// included): the caller copies such files byte for byte. Throws StoreError
// naming the file (Password, Damaged, Busy, ReadOnly, Engine).
DatabaseCopy copyDatabaseFile(const QString &source, const QString &target, const QString &password = {});

// Opens the database file with its password and checks every page, table
// and index. Throws StoreError (MissingFile, Password, Damaged, Engine)
// naming the file when it cannot be opened or is not sound.
void checkDatabaseFile(const QString &path, const QString &password = {});

// Whether the file is one the engine keeps beside a database file while it
// works on it (its journal). A backup leaves it out: the snapshot of the
// database already holds what was committed, and a journal beside the copy
// would be played back into it.
bool isDatabaseCompanion(const QString &path);

} // namespace store
