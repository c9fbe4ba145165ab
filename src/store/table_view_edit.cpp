/*
 * Writes through a view in an AddNew or Edit cycle. setValue converts each text and keeps it in
 * pending by field number, or records the failure in badValues. update turns pending into one
 * INSERT, or one UPDATE of just those fields, inside a WriteScope. After commit the view stands on
 * the written record, taken from the values just written, from the row the engine returned, from a
 * deferred insert settled later, or by re-reading it by its order value.
 */
#include "table_view_impl.h"

#include <optional>

// Writing through a view: AddNew and Edit, the values set, Update (one
// INSERT, or one UPDATE of exactly the fields set), Delete.
namespace store {

void TableView::addNew()
{
    d->cancelEdit();
    d->mode = Impl::Mode::Adding;
}

void TableView::edit()
{
    // Edit needs a current, fresh record. settle takes up a deferred insert and refreshIfStale
    // throws if the record was deleted, both before the mode is set.
    d->settle();
    if (d->state != Impl::State::Record)
        d->noRecord();
    d->refreshIfStale();
    d->cancelEdit();
    d->mode = Impl::Mode::Editing;
    d->editRowid = d->rowid;
}

void TableView::setValue(const QString &field, const QString &text)
{
    if (d->mode == Impl::Mode::None)
        throw StoreError(StoreError::Kind::Engine,
                         QStringLiteral("Se escribió el campo %1 sin AddNew ni Edit (%2).").arg(field, d->fileName),
                         d->fileName);
    const int i = d->fieldOrThrow(field);
    const FieldDef &f = d->def->fields[i];
    const auto stored = toStored(f, text);
    // A rejected value is remembered per field, so update refuses the whole record even when the
    // caller catches this error. A later valid value for the same field clears the failure.
    if (!stored) {
        const QString message = QStringLiteral("«%1» no es %2: campo %3 de la tabla %4 (%5). No se guardó nada.")
                                    .arg(text, kindName(f.kind), f.name, d->def->name, d->fileName);
        d->badValues[i] = message;
        throw StoreError(StoreError::Kind::BadValue, message, d->fileName);
    }
    d->badValues.erase(i);
    d->pending[i] = *stored;
}

void TableView::update()
{
    if (d->mode == Impl::Mode::None)
        throw StoreError(StoreError::Kind::Engine,
                         QStringLiteral("Update sin AddNew ni Edit (%1).").arg(d->fileName), d->fileName);
    if (!d->badValues.empty()) {
        // Inside a unit of work the failed write spoils the whole of it.
        if (d->db.txDepth > 0)
            d->db.txRollbackOnly = true;
        // With several bad fields, the message of the lowest-numbered one is reported.
        throw StoreError(StoreError::Kind::BadValue, d->badValues.begin()->second, d->fileName);
    }

    WriteScope scope(d->db);
    qint64 written = 0;
    // The record as stored, where the engine returns it with the write.
    QString returning;
    // On an engine that returns rows, the write also returns the order column and every field, so
    // the record need not be read back.
    if (d->db.writesReturnRow())
        returning = QStringLiteral(" RETURNING ") + d->columns;
    std::optional<std::vector<QVariant>> stored;
    std::shared_ptr<WrittenRow> deferred;
    if (d->mode == Impl::Mode::Adding) {
        // An insert the engine sends on without waiting (inside a unit of
        // work) returns only its place in the order written: the record is
        // read when the view is first asked about it, which a unit that
        // writes a document's lines never does.
        const bool deferring = d->db.defersInserts();
        // A deferred insert asks only for the order column. settle reads the rest by byRowid
        // because the columns then fall short of the field count plus one.
        const QString insertReturning = deferring ? QStringLiteral(" RETURNING ") + d->order : returning;
        QStringList names, marks;
        int n = 0;
        for (const auto &[i, v] : d->pending) {
            names << d->db.quoteName(d->def->fields[i].name);
            marks << QStringLiteral("?%1").arg(++n);
        }
        // With no field set, the record takes every default. Otherwise placeholders are numbered
        // in field order: fields 0 and 3 set give "(A, D) VALUES (?1, ?2)".
        const QString sql = (names.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(d->table)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(d->table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))))
            + insertReturning;
        Statement q(d->db, sql, d->file);
        n = 0;
        for (const auto &[i, v] : d->pending)
            q.bind(++n, v);
        if (deferring)
            deferred = q.cursor().sendDeferred();
        // When sendDeferred gives nothing, the insert runs at once. If it was meant to be
        // deferred, only the order came back and the row is read later by byRowid.
        if (!deferred) {
            const bool row = q.step();
            written = d->db.insertedOrder(q.cursor(), row);
            if (row && !deferring && !returning.isEmpty())
                stored = d->readRow(q);
        }
    } else {
        if (!d->pending.empty()) {
            // One bit per field number keys the cached UPDATE. For example, fields 1 and 4 give
            // mask 18, so every later update of that same pair of fields reuses one statement.
            quint64 mask = 0;
            for (const auto &[i, v] : d->pending)
                mask |= quint64(1) << i;
            int id = d->updateIds.value(mask, -1);
            int n = 0;
            if (id < 0) {
                QStringList sets;
                for (const auto &[i, v] : d->pending)
                    sets << QStringLiteral("%1 = ?%2").arg(d->db.quoteName(d->def->fields[i].name)).arg(++n);
                // The order value binds last, after the n set values. For two fields this gives
                // "SET A = ?1, B = ?2 WHERE order = ?3".
                id = d->db.statementId(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?%4")
                                           .arg(d->table, sets.join(QStringLiteral(", ")), d->order)
                                           .arg(n + 1)
                                       + returning);
                d->updateIds.insert(mask, id);
            }
            Statement q(d->db, id, d->file);
            n = 0;
            for (const auto &[i, v] : d->pending)
                q.bind(++n, v);
            q.bind(n + 1, d->editRowid);
            const bool row = q.step();
            if (row && !returning.isEmpty())
                stored = d->readRow(q);
            // No changed row means the record being edited is gone. This throws before commit and
            // before the write is counted.
            if (q.changes() == 0)
                throw StoreError(StoreError::Kind::NoRecord,
                                 QStringLiteral("Otra estación borró el registro de %1 que se estaba modificando (%2). "
                                                "No se guardó nada.")
                                     .arg(d->def->name, d->fileName),
                                 d->fileName);
        }
        // An Edit with nothing set writes nothing, but still commits, counts as a write and
        // re-reads the record by editRowid.
        written = d->editRowid;
    }
    scope.commit();
    // Counting the write ends every view's trust window, since trusted compares g_processWrites
    // with each view's stamp.
    ++d->db.localWrites;
    ++g_processWrites;
    if (deferred) {
        // The view stands on the new record, taken up when first needed.
        d->cancelEdit();
        d->ahead.clear();
        d->written = std::move(deferred);
        d->state = Impl::State::Record;
        d->bothEnds = false;
        d->stamp(d->db.knownVersion(d->file), monotonicNs(), g_processWrites.load());
        return;
    }
    // Inside a transaction no other workstation can change the record: the
    // values just written are what is stored, without reading it back.
    if (d->mode == Impl::Mode::Editing && d->state == Impl::State::Record && d->rowid == written && d->db.txDepth > 0) {
        for (const auto &[i, v] : d->pending)
            d->row[size_t(i)] = v;
        d->key = d->index ? d->row[d->keyField()] : QVariant(d->rowid);
        d->stamp(d->db.knownVersion(d->file), monotonicNs(), g_processWrites.load());
        d->cancelEdit();
        return;
    }
    d->cancelEdit();
    if (stored) {
        d->ahead.clear();
        d->becomeCurrent(written, std::move(*stored));
        d->stamp(d->db.knownVersion(d->file), monotonicNs(), g_processWrites.load());
        return;
    }
    // Without a returned row the record is re-read by its order value. If it is gone, the view
    // stands Deleted, which next and previous still treat as a position.
    Statement q(d->db, d->sql.byRowid, d->file);
    q.bind(1, written);
    if (!d->load(q))
        d->state = Impl::State::Deleted;
}

void TableView::cancelUpdate() { d->cancelEdit(); }

bool TableView::editing() const { return d->mode != Impl::Mode::None; }

void TableView::deleteCurrent()
{
    d->cancelEdit();
    // Delete needs a current record, after any deferred insert has been taken up.
    d->settle();
    if (d->state != Impl::State::Record)
        d->noRecord();
    WriteScope scope(d->db);
    Statement q(d->db, QStringLiteral("DELETE FROM %1 WHERE %2 = ?1").arg(d->table, d->order), d->file);
    q.bind(1, d->rowid);
    q.step();
    scope.commit();
    ++d->db.localWrites;
    ++g_processWrites;
    d->ahead.clear();
    // Deleted keeps rowid and key, so next and previous step from where the removed record stood.
    d->state = Impl::State::Deleted;
}

} // namespace store
