#pragma once

#include "database_folder.h"

#include <QString>
#include <functional>
#include <vector>

// Moving a shop: every table of every file copied from one place to another
// (a database folder into a database server, or back), the records in the
// order they were written, and the copy verified by counting.
namespace store {

struct TableCopied {
    QString fileName;   // "Articulos.mdb"
    QString table;      // "Articulos"
    long long records = 0;
};

// Copies every file of the catalogue from `from` into `to`. `to` gets the
// files anew, with their tables and nothing else: where it already holds
// records (any file, any table) nothing is done and StoreError is thrown,
// unless `replace` says to remove them first. Each file is copied in one
// unit of work; afterwards the records of every table are counted on both
// sides, and a count that differs throws. `progress` (may be empty) is told
// each table as it is done. Returns the tables copied, in the catalogue's
// order. Throws StoreError naming the file and table that failed.
std::vector<TableCopied> copyShop(const DatabaseFolder &from, const DatabaseFolder &to, bool replace,
                                  const std::function<void(const TableCopied &)> &progress = {});

} // namespace store
