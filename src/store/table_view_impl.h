#pragma once

// Private to the record store: the state of a TableView, shared by the file
// that positions and reads it (table_view.cpp) and the one that writes
// through it (table_view_edit.cpp). Nothing outside src/store includes it.

#include "record_store.h"
#include "engine.h"
#include "store_values.h"

#include <deque>
#include <map>
#include <vector>

namespace store {

using namespace detail;

// The current record of a view along its index, the rows read ahead for
// passes over the table, how long a row read may be trusted, and the edit
// under way.

struct TableView::Impl {
    Database &database;
    Database::Impl &db;
    const TableDef *def = nullptr;
    QString table;        // quoted
    QString columns;      // the order column, then every field: "rowid, "A", "B" ..."
    QString order;        // the order column
    const IndexDef *index = nullptr;

    // The statements of this view on its current index, built once per index.
    struct Sql {
        int first = -1, last = -1, nextSame = -1, nextAfter = -1, prevSame = -1, prevBefore = -1, seek = -1,
            byRowid = -1;
    } sql;
    mutable QHash<QString, int> fieldCache;  // field name as the caller spells it -> index
    QHash<quint64, int> updateIds;           // fields written (bit per field) -> UPDATE statement

    enum class State { Record, Bof, Eof, NoMatch, Deleted };
    State state = State::Bof;
    bool bothEnds = false;     // empty table: BOF and EOF together
    qint64 rowid = 0;
    QVariant key;              // current key on the current index
    std::vector<QVariant> row; // values in catalogue field order
    // When the row was read, and what was known of the file then. A row read
    // less than a millisecond ago, with no write in this process since, is
    // served as it is; any later read first asks the file whether it changed.
    quint64 rowVersion = 0;
    qint64 loadedAtNs = 0;
    quint64 loadedProcessWrites = 0;

    // Rows read ahead along the order, for passes over the table; trusted on
    // the same terms as the current row.
    struct Ahead {
        qint64 rowid;
        std::vector<QVariant> row;
    };
    std::deque<Ahead> ahead;
    bool aheadForward = true;
    int batch = 1;

    enum class Mode { None, Adding, Editing };
    Mode mode = Mode::None;
    qint64 editRowid = 0;
    std::map<int, QVariant> pending;
    std::map<int, QString> badValues;

    // An insert sent without waiting for it (inside a unit of work, on an
    // engine that can): the view stands on the record it wrote, which
    // settle() takes up before anything reads the position or the row.
    std::shared_ptr<WrittenRow> written;

    int file = 0;         // the file of the unit that holds the table
    QString fileName;

    Impl(Database &d, const TableDef *t, int f)
        : database(d), db(d.impl()), def(t), file(f), fileName(db.files[size_t(f)].fileName)
    {
    }

    QString keyColumn() const { return index ? db.quoteName(index->field) : order; }
    int keyField() const { return index ? def->fieldIndex(index->field) : -1; }

    // A unique key needs no second column to keep equal keys in the order
    // written.
    QString orderAsc() const
    {
        if (!index)
            return order;
        if (index->unique)
            return keyColumn();
        return keyColumn() + QStringLiteral(", ") + order;
    }
    QString orderDesc() const
    {
        if (!index)
            return order + QStringLiteral(" DESC");
        if (index->unique)
            return keyColumn() + QStringLiteral(" DESC");
        return keyColumn() + QStringLiteral(" DESC, ") + order + QStringLiteral(" DESC");
    }

    QString selectFrom() const { return QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + table; }

    void buildSql()
    {
        const QString from = selectFrom();
        const QString keyCol = keyColumn();
        auto id = [this](const QString &text) { return db.statementId(text); };
        sql.first = id(from + QStringLiteral(" ORDER BY ") + orderAsc() + QStringLiteral(" LIMIT 1"));
        sql.last = id(from + QStringLiteral(" ORDER BY ") + orderDesc() + QStringLiteral(" LIMIT 1"));
        sql.byRowid = id(from + QStringLiteral(" WHERE ") + order + QStringLiteral(" = ?1"));
        if (index) {
            const QString where = from + QStringLiteral(" WHERE ") + keyCol;
            sql.nextSame = id(where + QStringLiteral(" = ?1 AND ") + order + QStringLiteral(" > ?2 ORDER BY ") + order
                              + QStringLiteral(" LIMIT ?3"));
            sql.nextAfter = id(where + QStringLiteral(" > ?1 ORDER BY ") + orderAsc() + QStringLiteral(" LIMIT ?2"));
            sql.prevSame = id(where + QStringLiteral(" = ?1 AND ") + order + QStringLiteral(" < ?2 ORDER BY ") + order
                              + QStringLiteral(" DESC LIMIT ?3"));
            sql.prevBefore = id(where + QStringLiteral(" < ?1 ORDER BY ") + orderDesc() + QStringLiteral(" LIMIT ?2"));
            sql.seek = id(where + QStringLiteral(" = ?1 ORDER BY ") + order + QStringLiteral(" LIMIT 1"));
        } else {
            sql.nextSame = sql.prevSame = sql.seek = -1;
            sql.nextAfter = id(from + QStringLiteral(" WHERE ") + order + QStringLiteral(" > ?1 ORDER BY ") + order
                               + QStringLiteral(" LIMIT ?2"));
            sql.prevBefore = id(from + QStringLiteral(" WHERE ") + order + QStringLiteral(" < ?1 ORDER BY ") + order
                                + QStringLiteral(" DESC LIMIT ?2"));
        }
    }

    void useIndex(const IndexDef *ix)
    {
        index = ix;
        ahead.clear();
        buildSql();
        if (state == State::Record)
            key = index ? row[keyField()] : QVariant(rowid);
    }

    static constexpr qint64 kTrustNs = 1000000;  // one millisecond
    static constexpr int kMaxBatch = 64;

    bool trusted(qint64 stampNs, quint64 stampWrites) const
    {
        return stampWrites == g_processWrites.load() && monotonicNs() - stampNs < kTrustNs;
    }

    void becomeCurrent(qint64 id, std::vector<QVariant> &&values)
    {
        rowid = id;
        row = std::move(values);
        key = index ? row[keyField()] : QVariant(rowid);
        state = State::Record;
        bothEnds = false;
    }

    std::vector<QVariant> readRow(Statement &q) const
    {
        std::vector<QVariant> values(def->fields.size());
        for (int i = 0; i < int(values.size()); ++i)
            values[i] = q.column(i + 1);
        return values;
    }

    void stamp(quint64 version, qint64 atNs, quint64 writes)
    {
        rowVersion = version;
        loadedAtNs = atNs;
        loadedProcessWrites = writes;
    }

    // Reads the first row of a positioned select; returns false when none.
    bool load(Statement &q)
    {
        // What was known of the file before this read: if the file has not
        // changed since, the row read is still what is stored.
        const quint64 version = db.knownVersion(file);
        const quint64 writes = g_processWrites.load();
        const qint64 at = monotonicNs();
        ahead.clear();
        if (!q.step())
            return false;
        const qint64 id = q.column(0).toLongLong();
        becomeCurrent(id, readRow(q));
        stamp(version, at, writes);
        return true;
    }

    // Reads up to `batch` rows of a positioned select: the first becomes
    // current, the rest wait in `ahead`. Returns false when none.
    bool loadAhead(Statement &q, bool forward)
    {
        const quint64 version = db.knownVersion(file);
        const quint64 writes = g_processWrites.load();
        const qint64 at = monotonicNs();
        ahead.clear();
        while (q.step()) {
            const qint64 id = q.column(0).toLongLong();
            ahead.push_back({id, readRow(q)});
        }
        if (ahead.empty())
            return false;
        aheadForward = forward;
        stamp(version, at, writes);
        batch = std::min(batch * 2, kMaxBatch);
        takeAhead();
        return true;
    }

    void takeAhead()
    {
        Ahead next = std::move(ahead.front());
        ahead.pop_front();
        becomeCurrent(next.rowid, std::move(next.row));
    }

    // Takes up the record of an insert sent without waiting: waits for its
    // outcome and stands on it, or throws its failure (no current record).
    void settle()
    {
        if (!written)
            return;
        const std::shared_ptr<WrittenRow> w = std::move(written);
        written.reset();
        if (!w->done) {
            try {
                db.settleWrites();
            } catch (...) {
                state = State::NoMatch;
                bothEnds = false;
                throw;
            }
        }
        if (!w->done || w->failure || w->columns.empty()) {
            state = State::NoMatch;
            bothEnds = false;
            if (w->failure)
                throw *w->failure;
            noRecord();
        }
        const qint64 id = w->columns[0].toLongLong();
        if (qsizetype(w->columns.size()) == def->fields.size() + 1) {
            becomeCurrent(id, std::vector<QVariant>(w->columns.begin() + 1, w->columns.end()));
            return;
        }
        // Only the place in the order written came back: read the record.
        Statement q(db, sql.byRowid, file);
        q.bind(1, id);
        if (!load(q)) {
            rowid = id;
            state = State::Deleted;
        }
    }

    // The position is about to be replaced: an insert not yet taken up needs
    // no waiting for (its failure, if any, comes from the next statement).
    void dropWritten() { written.reset(); }

    void cancelEdit()
    {
        mode = Mode::None;
        pending.clear();
        badValues.clear();
    }

    void refreshIfStale()
    {
        if (state != State::Record || trusted(loadedAtNs, loadedProcessWrites))
            return;
        const quint64 writes = g_processWrites.load();
        if (db.version(file) == rowVersion && writes == loadedProcessWrites) {
            loadedAtNs = monotonicNs();
            return;
        }
        Statement q(db, sql.byRowid, file);
        q.bind(1, rowid);
        if (!load(q)) {
            state = State::Deleted;
            throw StoreError(StoreError::Kind::NoRecord,
                             QStringLiteral("Otra estación borró el registro de %1 que se estaba viendo (%2).")
                                 .arg(def->name, fileName),
                             fileName);
        }
    }

    bool hasPosition() const { return state == State::Record || state == State::Deleted; }

    void first()
    {
        batch = 1;
        Statement q(db, sql.first, file);
        if (!load(q)) {
            state = State::Eof;
            bothEnds = true;
        }
    }

    void last()
    {
        batch = 1;
        Statement q(db, sql.last, file);
        if (!load(q)) {
            state = State::Bof;
            bothEnds = true;
        }
    }

    // One step along the current order from the current position; `forward`
    // chooses the direction. Returns false at the end.
    bool step(bool forward)
    {
        if (!ahead.empty() && aheadForward == forward && trusted(loadedAtNs, loadedProcessWrites)) {
            takeAhead();
            return true;
        }
        if (index) {
            // Equal keys are visited in the order written; a unique index has none.
            if (!index->unique) {
                Statement same(db, forward ? sql.nextSame : sql.prevSame, file);
                same.bind(1, key);
                same.bind(2, rowid);
                same.bind(3, batch);
                if (loadAhead(same, forward))
                    return true;
            }
            Statement other(db, forward ? sql.nextAfter : sql.prevBefore, file);
            other.bind(1, key);
            other.bind(2, batch);
            return loadAhead(other, forward);
        }
        Statement q(db, forward ? sql.nextAfter : sql.prevBefore, file);
        q.bind(1, rowid);
        q.bind(2, batch);
        return loadAhead(q, forward);
    }

    void next()
    {
        if (!hasPosition()) {
            if (state != State::Eof)
                first();
            return;
        }
        if (!step(true)) {
            state = State::Eof;
            bothEnds = false;
        }
    }

    void previous()
    {
        if (!hasPosition()) {
            if (state != State::Bof)
                last();
            return;
        }
        if (!step(false)) {
            state = State::Bof;
            bothEnds = false;
        }
    }

    int fieldOrThrow(const QString &name) const
    {
        auto cached = fieldCache.constFind(name);
        if (cached != fieldCache.constEnd())
            return cached.value();
        const int i = def->fieldIndex(name);
        if (i >= 0)
            fieldCache.insert(name, i);
        if (i < 0)
            throw StoreError(StoreError::Kind::Schema,
                             QStringLiteral("La tabla %1 (%2) no tiene el campo «%3».").arg(def->name, fileName, name),
                             fileName);
        return i;
    }

    [[noreturn]] void noRecord() const
    {
        throw StoreError(StoreError::Kind::NoRecord,
                         QStringLiteral("No hay registro actual en %1 (%2).").arg(def->name, fileName),
                         fileName);
    }
};

} // namespace store
