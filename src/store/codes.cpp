/*
 * Finds the next code for a coded table and saves a record under a code in one transaction.
 * saveUnderCode seeks the code through the code index, falls back to nextCode when the proposed
 * code was stored meanwhile, then lets the caller's write fill the fields before the code is set
 * and the record updated.
 */
#include "codes.h"

#include "common/code_proposal.h"
#include "record_store.h"

namespace store {

QString nextCode(TableView &view, const QString &field, const QString &pattern)
{
    codes::CodeProposal proposal;
    for (view.moveFirst(); !view.eof(); view.moveNext())
        proposal.see(view.value(field));
    view.moveLast();
    return proposal.next(pattern);
}

SaveUnderCode saveUnderCode(Database &db, const CodedTable &table, const QString &code,
                            const QString &proposedCode, const std::function<void(TableView &)> &write)
{
    SaveUnderCode result;
    result.code = code;
    // The seek and the write form one unit: no other workstation can store
    // the same code between them.
    Transaction tx(db);
    TableView keyed(db, table.table);
    keyed.setIndex(table.codeIndex);
    const bool found = keyed.seek(code);
    // Only the window's own proposal is renumbered: a typed code that already exists is edited
    // instead.
    if (found && !proposedCode.isEmpty() && code == proposedCode) {
        TableView ordered(db, table.table);
        ordered.setIndex(table.codeIndex);
        result.code = nextCode(ordered, table.codeField, table.codePattern);
        result.codeTaken = true;
    }
    result.added = !found || result.codeTaken;
    if (result.added)
        keyed.addNew();
    else
        keyed.edit();
    write(keyed);
    keyed.setValue(table.codeField, result.code);
    keyed.update();
    tx.commit();
    return result;
}

} // namespace store
