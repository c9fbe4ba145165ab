#pragma once

#include "catalogue.h"

#include <QString>
#include <QVariant>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

// The record store: databases, keyed and ordered views of a table, query
// views. Windows reach the database files only through these classes.
//
// Values are exchanged as the texts the screen shows: numbers with the
// decimal comma ("173,03"), dates as dd/mm/yyyy. Empty or null reads as an
// empty text. Every read goes to the file: a record stored by another view,
// connection or process is seen by the next seek, move or read.
//
// Failures (missing file, wrong password, missing table, a value that is not
// a number or date, a duplicate key, a file locked for too long, a damaged
// file, a file that cannot be written) throw StoreError, whose message is a
// Spanish sentence for the operator naming the file: never the engine's own
// wording or a statement's text (those go to the error stream). NoMatch, BOF
// and EOF are states, not failures.
namespace store {

class StoreError : public std::runtime_error {
public:
    // Busy: another workstation held the file longer than busyWaitLimit();
    // nothing was stored. Damaged: the file is not a sound database file.
    // ReadOnly: the file or its folder cannot be written; nothing was stored.
    // Engine: any other failure of the engine or the disc (disc full, a read
    // or write that failed).
    enum class Kind { MissingFile, Password, Schema, BadValue, DuplicateKey, NoRecord, Busy, Engine, Damaged, ReadOnly };

    StoreError(Kind kind, const QString &message, const QString &file = {});
    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }
    QString file() const { return m_file; }

private:
    Kind m_kind;
    QString m_message;
    QString m_file;
};

// Waiting for another workstation. A call of the record store that needs a
// file another workstation holds locked waits for it, up to busyWaitLimit()
// (60 s unless set), and then throws StoreError Busy naming the file. While
// it waits it calls the hook with `true` about every 10 ms, on the thread that
// waits and from inside the call; when the wait ends (the call goes on or
// gives up) it calls the hook once with `false`. The hook must not throw and
// must not use the connection that waits: any call on it throws Busy at once.
// No hook: the call just waits. A single call that runs long on its own (a
// join or a sort over a large file) calls the hook the same way now and
// then, so that windows keep painting; it is not given up.
using BusyWaitHook = std::function<void(bool waiting)>;
void setBusyWaitHook(BusyWaitHook hook);
void setBusyWaitLimit(std::chrono::milliseconds limit);
std::chrono::milliseconds busyWaitLimit();

// A connection to one database file, or to several files of one folder as a
// unit (see attach()): views, queries and transactions on it work alike.
class Database {
public:
    // Opens an existing database file, shared and read-write. `password` is
    // either the password itself or a connect string ";PWD=password".
    // Throws StoreError (MissingFile, Password, Damaged) naming the file.
    static std::unique_ptr<Database> open(const QString &path, const QString &password = {});

    // Creates a new file holding the tables of `def`, encrypted when `def`
    // has a password. Throws when the file already exists.
    static void create(const QString &path, const FileDef &def);

    // Opens one of the shop's files on a database server. `connection` is a
    // connection text of the server's client library ("host=... port=...
    // dbname=... user=..." or "postgresql://user@host:port/base"); the login
    // is the server's own (its role and password), so the file's password
    // does not apply. Throws StoreError naming the server and the file:
    // MissingFile when the server cannot be reached or the file is not
    // there, Password when the server refuses the login.
    static std::unique_ptr<Database> openOnServer(const QString &connection, const QString &fileName);

    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Adds another existing file to this connection, with its own password
    // (on a server: another file of the same server, named by its file name;
    // the password does not apply)
    // (or none), making the files one unit: a Transaction covers all of
    // them and commits them together or not at all, also when the program
    // or the computer stops half way through the commit (every file keeps
    // the rollback journal, which such a commit needs; a file found in
    // write-ahead mode is put back to it). Views and queries
    // name tables plainly; a table name means the first file, in the order
    // the files were added, that has that table (TableView and OrderedList
    // may name the file instead). Files are locked for writing in the order
    // added: add them in the catalogue's order, as DatabaseFolder::openUnit
    // does, so that every workstation takes them in the same order.
    // Throws StoreError (MissingFile, Password, Damaged) naming the file, or
    // Engine inside a transaction or for a file already in the unit.
    void attach(const QString &path, const QString &password = {});

    // The main file (the first one opened).
    QString path() const;
    QString fileName() const;
    // Every file of the unit, the main one first.
    QStringList fileNames() const;
    // The catalogue entry of the main file (by its name), or nullptr for a
    // file that is not one of the shop's.
    const FileDef *definition() const;
    // Whether a file of the unit has the table.
    bool hasTable(const QString &table) const;
    bool inTransaction() const;
    // Whether the files are on a database server.
    bool onServer() const;

    struct Impl;
    Impl &impl() const { return *d; }

private:
    explicit Database(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

// A unit of work: every write inside it lands together or not at all, in
// every file of the database's unit, and what is read inside it cannot be
// changed by another workstation until it ends (writers on other
// workstations wait; it takes every file of the unit for writing when it
// begins). A write that fails inside it (update, deleteCurrent) makes
// commit() throw with nothing stored. Commit explicitly; the destructor rolls
// back an uncommitted transaction, and views then read again what is stored.
class Transaction {
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Database &m_db;
    bool m_open = false;
};

// A view of one table: the keyed view (set an index, seek) and the ordered
// view (moves in ascending key order) of the windows are the same class.
// Moves follow the current index; a new view stands on the first record of
// the table's primary index (or of the order written, for tables without
// one), as an ordered view does when a window opens it.
class TableView {
public:
    // The table of the first file of the unit that has it, or of the file
    // named `fileName`. Throws StoreError (Schema) when the table or one of
    // its fields is missing from the file.
    TableView(Database &db, const QString &table, const QString &fileName = {});
    ~TableView();
    TableView(const TableView &) = delete;
    TableView &operator=(const TableView &) = delete;

    const TableDef &definition() const;

    // Index by name ("art", "COD_CLIENT" ...). Throws on an unknown name.
    void setIndex(const QString &indexName);
    QString index() const;

    // Seek "=": positions on the first record (in the order written) whose
    // key on the current index equals `key`; text keys ignore letter case.
    // Returns true when found; otherwise noMatch() is true and there is no
    // current record.
    bool seek(const QString &key);
    bool noMatch() const;

    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    bool bof() const;
    bool eof() const;
    // True when the view stands on a record (not BOF, EOF, NoMatch, deleted).
    bool hasRecord() const;

    // The field of the current record as screen text. Throws NoRecord when
    // there is none, Schema for an unknown field.
    QString value(const QString &field) const;
    // The field read as a number; empty counts as 0.
    double number(const QString &field) const;

    // Editing: AddNew or Edit, then setValue for each field, then update().
    // Only the fields set are written. A value that is not a number or a date
    // for such a field throws BadValue at once and marks the edit as failed:
    // update() then writes nothing and throws again.
    void addNew();
    void edit();
    void setValue(const QString &field, const QString &text);
    // Writes the edit. After an AddNew the view stands on the new record.
    void update();
    void cancelUpdate();
    bool editing() const;
    // Deletes the current record; the view then has no current record, and
    // moveNext / movePrevious go on from where it stood.
    void deleteCurrent();

    long long recordCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

// A read-only view of the rows of a fixed select text written by the
// program (never by the user). Rows are read when the view opens and by
// requery(). On a unit the select may join tables of several files, named
// plainly (the first file that has the table).
class QueryView {
public:
    QueryView(Database &db, const QString &selectText);
    // The same with values bound to the select's parameters, written ? (in
    // order) or ?1, ?2 ... (texts typed by a user go here, never into the
    // select text). Select texts use the plain SQL every engine reads: names
    // as the catalogue spells them (letter case aside), text compared
    // without regard to letter case, dates as 'yyyy-mm-dd', standard
    // functions (count, sum, coalesce, abs, CASE), and rowid for the order
    // the records of a table were written in (to sort by, not to keep: its
    // values differ between engines and after moving a shop).
    QueryView(Database &db, const QString &selectText, const QStringList &parameters);
    ~QueryView();
    QueryView(const QueryView &) = delete;
    QueryView &operator=(const QueryView &) = delete;

    void requery();
    int rowCount() const;
    QStringList columns() const;
    int columnIndex(const QString &name) const;   // case-insensitive, -1 if missing

    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    bool bof() const;
    bool eof() const;
    int position() const;           // 0-based row, -1 at BOF, rowCount() at EOF
    void setPosition(int row);

    QString value(const QString &column) const;
    QString value(int row, int column) const;

    // Find forward from the row after the current one: the next row whose
    // column begins with `prefix`, ignoring letter case (as LIKE 'text%').
    // Returns false and stands at EOF when there is none. The prefix is
    // compared as plain text: quotes and wildcards match themselves.
    bool findNextPrefix(const QString &column, const QString &prefix);
    // The same from the first row.
    bool findFirstPrefix(const QString &column, const QString &prefix);

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

// A fixed write statement written by the program (an UPDATE or DELETE, never
// text typed by a user), run with bound values as many times as needed: for
// rules that rewrite many records of a table in one pass. The statement is
// written as a QueryView's select is (names as the catalogue spells them,
// ?1, ?2 ... for the values, rowid for the order written). Values are
// numbers (double or whole), texts, dates (QDate) or null (an invalid
// QVariant), never screen texts. Outside a unit of work each run is a write
// of its own; inside one, a run that fails spoils the whole unit. Views read
// what a run wrote at their next seek, move or read.
class Command {
public:
    // `fileName` names the file written, for messages (default: the
    // connection's files).
    Command(Database &db, const QString &statementText, const QString &fileName = {});
    ~Command();
    Command(const Command &) = delete;
    Command &operator=(const Command &) = delete;

    // Runs the statement with `values` bound to ?1, ?2 ...; returns the
    // records it wrote. Throws StoreError.
    long long run(const QVariantList &values);

private:
    Database::Impl &m_db;
    int m_id;
    int m_file = -1;
};

// A read-only list of the rows of one table in the order of one field, read a
// page at a time: for lists of many thousands of rows that must show at
// once (the article pickers). Text order ignores letter case, as the
// record store's text keys do; equal values keep the order written. Pages
// read are kept until refresh().
class OrderedList {
public:
    // `columns` are field names of the table; `orderField` one of them. The
    // table is found as TableView finds it. Throws StoreError (Schema) when
    // the table or a field is missing.
    OrderedList(Database &db, const QString &table, const QStringList &columns, const QString &orderField,
                const QString &fileName = {});
    ~OrderedList();
    OrderedList(const OrderedList &) = delete;
    OrderedList &operator=(const OrderedList &) = delete;

    int rowCount() const;
    int columnCount() const;
    // The value (screen text) at a row and column; empty outside the list.
    QString value(int row, int column) const;
    // The first row whose order field begins with `prefix`, ignoring letter
    // case (LIKE 'prefix%'), or -1 when there is none. Quotes and wildcards
    // in the prefix are plain characters.
    int findFirstPrefix(const QString &prefix) const;
    // Forgets the pages and the count read so far.
    void refresh();

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

} // namespace store
