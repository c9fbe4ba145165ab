/*
 * Copies a whole shop from one database folder into another and checks the result by counting.
 * copyShop opens every source file first and refuses to overwrite a target that holds records
 * unless replace is set. It then clears and recreates the target and copies each catalogue file
 * inside one Transaction on the target. copyTable reads the source rows in write order and inserts
 * them through one insert statement. countOf then recounts each table on both sides after the
 * commit, and a mismatch throws before that table reaches progress or the returned list.
 */
#include "shop_copy.h"

#include "engine.h"

namespace store {

namespace {

// Counts with SELECT count(*) on the file that holds the table, qualifying the name with that
// file's schema so it resolves when several files share one connection.
long long countOf(Database &db, const TableDef &table)
{
    Database::Impl &d = db.impl();
    const int file = d.fileOfTable(table.name, {});
    Statement q(d, QStringLiteral("SELECT count(*) FROM %1").arg(d.qualified(file, table.name)), file);
    q.step();
    return q.column(0).toLongLong();
}

// Copies one table's records in the order written; returns how many.
long long copyTable(Database &source, Database &target, const TableDef &table)
{
    Database::Impl &s = source.impl();
    Database::Impl &t = target.impl();
    const int sourceFile = s.fileOfTable(table.name, {});
    const int targetFile = t.fileOfTable(table.name, {});
    // A table missing on either side (negative index) is a schema error naming the source file,
    // raised before any row is read.
    if (sourceFile < 0 || targetFile < 0)
        throw StoreError(StoreError::Kind::Schema,
                         QStringLiteral("Falta la tabla «%1» del archivo «%2».").arg(table.name, source.fileName()),
                         source.fileName());
    // The fields are read and written as stored, without the round trip
    // through screen texts.
    QStringList read, written, marks;
    // Builds three parallel lists: column names quoted by each engine, which may quote
    // differently, and numbered marks; for three fields the insert reads VALUES (?1, ?2, ?3), and
    // field i binds at position i + 1.
    for (int i = 0; i < table.fields.size(); ++i) {
        read << s.quoteName(table.fields[i].name);
        written << t.quoteName(table.fields[i].name);
        marks << QStringLiteral("?%1").arg(i + 1);
    }
    // Ordering by the source engine's order column makes the rows arrive in the order they were
    // written, so the target receives them in that same sequence.
    Statement rows(s,
                   QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                       .arg(read.join(QStringLiteral(", ")), s.qualified(sourceFile, table.name), s.orderColumn()),
                   sourceFile);
    // The insert text is turned into an id once, outside the loop, and each row below opens a
    // Statement on that id.
    const int insert = t.statementId(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                         .arg(t.qualified(targetFile, table.name), written.join(QStringLiteral(", ")),
                                              marks.join(QStringLiteral(", "))));
    long long copied = 0;
    while (rows.step()) {
        // A fresh Statement for each row, bound at positions 1..n to match the marks.
        Statement q(t, insert, targetFile);
        for (int i = 0; i < table.fields.size(); ++i) {
            QVariant v = rows.column(i);
            // A text field never holds null; a number or date stored as text
            // by an older program is given as its stored value.
            if (table.fields[i].kind == FieldKind::Text && (!v.isValid() || v.isNull()))
                v = QString();
            else if (table.fields[i].kind == FieldKind::Text)
                v = v.toString();
            q.bind(i + 1, v);
        }
        q.step();
        // Counts successful inserts; an insert that throws ends the whole copy, so this equals the
        // rows read.
        ++copied;
    }
    return copied;
}

} // namespace

std::vector<TableCopied> copyShop(const DatabaseFolder &from, const DatabaseFolder &to, bool replace,
                                  const std::function<void(const TableCopied &)> &progress)
{
    // Every source file must open before anything is done to the target.
    for (const FileDef &f : catalogue())
        from.open(f.fileName);

    // anyFile reports whether the target has any file at all, so a target whose files exist but
    // are empty is still removed before being recreated.
    bool anyFile = false;
    const long long present = to.countRecords(&anyFile);
    // This check comes before removeFiles, so a refused copy leaves the target's data untouched.
    if (present > 0 && !replace)
        throw StoreError(StoreError::Kind::Engine,
                         QStringLiteral("%1 ya tiene datos (%2 registros); no se sobrescriben. Para reemplazarlos "
                                        "indique --reemplazar.")
                             .arg(to.describe(), QString::number(present)));
    if (anyFile)
        to.removeFiles();
    // The target gets the catalogue's files with their tables and no rows, so every copyTable
    // below inserts into empty tables.
    to.createEmpty();

    std::vector<TableCopied> done;
    for (const FileDef &f : catalogue()) {
        auto source = from.open(f.fileName);
        auto target = to.open(f.fileName);
        // This file's results are held back until after the commit and the recount, so progress
        // and the result only ever see tables whose counts matched.
        std::vector<TableCopied> copiedHere;
        {
            Transaction tx(*target);
            for (const TableDef &t : f.tables) {
                try {
                    copiedHere.push_back({f.fileName, t.name, copyTable(*source, *target, t)});
                } catch (const StoreError &e) {
                    // Rethrown with the same kind, prefixed with the table and file names, so the
                    // caller learns which table failed together with the original message.
                    throw StoreError(e.kind(),
                                     QStringLiteral("Al copiar la tabla «%1» del archivo «%2»: %3")
                                         .arg(t.name, f.fileName, e.message()),
                                     f.fileName);
                }
            }
            tx.commit();
        }
        for (TableCopied &c : copiedHere) {
            // copiedHere only holds names taken from f.tables, so the lookup finds the definition
            // again.
            const TableDef &t = *f.table(c.table);
            const long long inSource = countOf(*source, t);
            const long long inTarget = countOf(*target, t);
            // Both counts must equal the rows inserted; for example, 120 copied while the source
            // now counts 121 means the source changed during the copy, and the copy is rejected.
            if (inSource != c.records || inTarget != c.records)
                throw StoreError(StoreError::Kind::Engine,
                                 QStringLiteral("La copia de la tabla «%1» del archivo «%2» no coincide: el origen "
                                                "tiene %3 registros y la copia %4. Repita la copia cuando nadie esté "
                                                "trabajando con el sistema.")
                                     .arg(t.name, f.fileName)
                                     .arg(inSource)
                                     .arg(inTarget),
                                 f.fileName);
            if (progress)
                progress(c);
            done.push_back(c);
        }
    }
    return done;
}

} // namespace store
