#pragma once

#include <QString>
#include <functional>

namespace store {

class Database;
class TableView;

// The code proposed for a new record of a view's table: the highest code of
// `field` that is a whole number, plus one, written with `pattern` ("0000",
// "00000"); see codes::CodeProposal. Every record is visited (hand-typed
// codes such as "7" sort after "0041" as text, so the last record is not
// always the highest). The view is left standing on its last record.
QString nextCode(TableView &view, const QString &field, const QString &pattern);

// Where a maintenance window keeps its records: the table, the index and
// field of its code, and the pattern of the codes it proposes.
struct CodedTable {
    QString table;        // "CLIENTES"
    QString codeIndex;    // "COD_CLIENT"
    QString codeField;    // "COD_CLIENT"
    QString codePattern;  // "0000"
};

struct SaveUnderCode {
    bool added = false;      // a new record (false: the one under the code changed)
    QString code;            // the code it was stored under
    bool codeTaken = false;  // the proposed code had been stored meanwhile
};

// Saves a record under `code` in one transaction: the record stored under
// that code changes, or a new one is added. When `code` is `proposedCode`
// (the code a window proposed for a new record) and another workstation has
// stored a record under it since, the record is added under the next free
// code instead and the result says so; the other record is not touched.
// `write` sets the record's fields (AddNew or Edit already done; the code
// field is set by this function afterwards). Throws StoreError on failure,
// and whatever `write` throws; nothing is written then.
SaveUnderCode saveUnderCode(Database &db, const CodedTable &table, const QString &code,
                            const QString &proposedCode, const std::function<void(TableView &)> &write);

} // namespace store
