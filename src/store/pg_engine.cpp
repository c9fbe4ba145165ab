/*
 * Runs the record store on a PostgreSQL server through libpq. Each file of the shop is a schema
 * named after the file, and the connection's search_path lists its files' schemas, so plain table
 * names resolve as they do in a unit. A PgCursor keeps its parameters as texts and, on its first
 * step, has PgDatabase prepare the statement once per connection generation and run it. Inside a
 * unit, inserts may instead be sent in libpq pipeline mode and read back by endPipeline() before
 * the next statement or the commit. Each wait for a result goes through waitForResult(), which
 * calls the busy hook and cancels after the limit, and failure() turns the server's SQLSTATE into
 * a StoreError.
 */
#include "pg_engine.h"

#include "common/formats.h"

#include <QDebug>
#include <QFileInfo>
#include <cstring>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <sys/select.h>
#endif

namespace store {

namespace {

using Kind = StoreError::Kind;

// Result types the views convert (the server's fixed type numbers).
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700, kFloat8 = 701,
              kNumeric = 1700, kDate = 1082;

// A wait longer than this on a write is a wait for another workstation.
constexpr qint64 kWaitNoticeNs = 10'000'000;

// Waits up to `ms` for the socket to have something to read.
void waitReadable(int socket, int ms)
{
    fd_set readable;
    FD_ZERO(&readable);
#ifdef _WIN32
    FD_SET(SOCKET(socket), &readable);
#else
    FD_SET(socket, &readable);
#endif
    // The timeout is given in microseconds. select's result is not checked: the caller learns what
    // arrived through PQconsumeInput and PQisBusy.
    timeval timeout{0, ms * 1000};
    select(socket + 1, &readable, nullptr, nullptr, &timeout);
}

QString sqlState(const PGresult *r)
{
    // Empty when there is no result or the result carries no SQLSTATE.
    const char *state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    return state ? QString::fromLatin1(state) : QString();
}

QString pgName(const QString &name)
{
    // Lower-cased before quoting, so "Clientes" and "CLIENTES" both become "clientes", the
    // spelling createShop gives the tables. An embedded double quote is doubled.
    QString q = name.toLower();
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString pgLiteral(const QString &text)
{
    // Single quotes are doubled, so O'Brien becomes 'O''Brien'.
    QString q = text;
    q.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

// The column definition of a field: text compares without regard to
// letter case, in byte order (as the folder's files do).
QString columnDefinition(const FieldDef &f)
{
    QString sql = pgName(f.name);
    // Text columns use citext with the C collation and are never null, defaulting to ''. Numbers
    // take the catalogue default parsed by fmt::parseNumber, or 0 when it does not parse. Dates
    // have no default and may be null.
    switch (f.kind) {
    case FieldKind::Text:
        sql += QStringLiteral(" citext COLLATE \"C\" NOT NULL DEFAULT ''");
        break;
    case FieldKind::Number:
        sql += QStringLiteral(" double precision");
        if (!f.defaultValue.isEmpty())
            sql += QStringLiteral(" DEFAULT ") + QString::number(fmt::parseNumber(f.defaultValue).value_or(0));
        break;
    case FieldKind::Date:
        sql += QStringLiteral(" date");
        break;
    }
    return sql;
}

// The connection text with defaults the text itself may override.
PGconn *connectTo(const QString &connection)
{
    // With expand_dbname set to 1, a connection string passed as dbname is expanded. Because
    // dbname comes last, its keys replace the three defaults listed before it; a plain name is
    // just the database.
    const QByteArray text = connection.toUtf8();
    const char *keys[] = {"connect_timeout", "application_name", "client_encoding", "dbname", nullptr};
    const char *values[] = {"10", "torvi", "UTF8", text.constData(), nullptr};
    return PQconnectdbParams(keys, values, 1);
}

// A value of a result: null, qlonglong, double or QString.
QVariant valueAt(const PGresult *result, int row, int i)
{
    // Gives null for a null cell, for a row before the first step or past the last, and when there
    // is no result. Integer types become qlonglong and float or numeric types become double; all
    // other types, booleans and dates included, come back as UTF-8 text. Dates come back as
    // yyyy-mm-dd because connect() sets the ISO datestyle.
    if (!result || row < 0 || row >= PQntuples(result) || PQgetisnull(result, row, i))
        return {};
    const char *text = PQgetvalue(result, row, i);
    const int length = PQgetlength(result, row, i);
    switch (PQftype(result, i)) {
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
        return QVariant(qlonglong(QByteArray::fromRawData(text, length).toLongLong()));
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return QVariant(QByteArray::fromRawData(text, length).toDouble());
    default:
        return QVariant(QString::fromUtf8(text, length));
    }
}

bool failed(const PGresult *r)
{
    // A missing result counts as a fatal failure.
    const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    return status == PGRES_FATAL_ERROR || status == PGRES_BAD_RESPONSE || status == PGRES_NONFATAL_ERROR;
}

class PgCursor final : public Cursor {
public:
    PgCursor(PgDatabase &db, const QString &sql) : m_db(db), m_sql(sql)
    {
        // The first word decides the kind. INSERT, UPDATE, DELETE and LOCK count as writes and run
        // with mayWait, so only they call the busy hook or get cancelled for waiting too long.
        // numberedParameters is called here only for the parameter count.
        const QString head = sql.trimmed().left(7).toUpper();
        m_insert = head.startsWith(QLatin1String("INSERT"));
        m_write = m_insert || head.startsWith(QLatin1String("UPDATE"))
                  || head.startsWith(QLatin1String("DELETE")) || head.startsWith(QLatin1String("LOCK"));
        numberedParameters(sql, &m_count);
    }
    ~PgCursor() override { PQclear(m_result); }

    void bind(int position, const QVariant &value) override
    {
        if (position < 1)
            return;
        // Binding past the end grows both vectors, and the new slots stay null until bound. For
        // example, a first bind(3, …) leaves positions 1 and 2 null.
        if (size_t(position) > m_values.size()) {
            m_values.resize(size_t(position));
            m_nulls.resize(size_t(position), true);
        }
        const size_t i = size_t(position - 1);
        if (!value.isValid() || value.isNull()) {
            m_nulls[i] = true;
            m_values[i].clear();
            return;
        }
        m_nulls[i] = false;
        switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            // A double is sent in the shortest form that reads back as the same value, and
            // integers in decimal. Any other type is sent through toString as UTF-8, so a QDate
            // goes as yyyy-mm-dd.
            m_values[i] = QByteArray::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            m_values[i] = QByteArray::number(value.toLongLong());
            break;
        default:
            m_values[i] = value.toString().toUtf8();
        }
    }

    bool step() override
    {
        // The first step sends the statement and moves m_row from -1 to 0. An UPDATE or DELETE
        // returns no rows, so its only step runs it and returns false.
        run();
        ++m_row;
        return m_row < PQntuples(m_result);
    }

    void reset() override
    {
        // The bindings go too: the next run must bind again, and unbound parameters go as null.
        PQclear(m_result);
        m_result = nullptr;
        m_row = -1;
        m_values.clear();
        m_nulls.clear();
    }

    int columnCount() const override
    {
        // Runs the statement if it has not run yet; const_cast is needed because the result is
        // filled on demand.
        const_cast<PgCursor *>(this)->run();
        return PQnfields(m_result);
    }

    QVariant column(int i) const override { return valueAt(m_result, m_row, i); }

    QString columnName(int i) const override
    {
        const_cast<PgCursor *>(this)->run();
        return QString::fromUtf8(PQfname(m_result, i));
    }

    FieldKind columnKind(int i) const override
    {
        const_cast<PgCursor *>(this)->run();
        switch (PQftype(m_result, i)) {
        case kInt2:
        case kInt4:
        case kInt8:
        case kFloat4:
        case kFloat8:
        case kNumeric:
            return FieldKind::Number;
        case kDate:
            return FieldKind::Date;
        default:
            return FieldKind::Text;
        }
    }

    long long changes() const override
    {
        // The count from the command tag. PQcmdTuples gives an empty string for commands without a
        // count, which reads as 0.
        return m_result ? QByteArray(PQcmdTuples(m_result)).toLongLong() : 0;
    }

    std::shared_ptr<WrittenRow> sendDeferred() override
    {
        // Returning null for an already-run statement or a non-insert lets step() run it as usual.
        if (!m_insert || m_result)
            return nullptr;
        nullsForUnbound();
        return m_db.sendDeferred(m_sql, m_name, m_generation, m_values, m_nulls, file);
    }

private:
    // Unbound parameters are null.
    void nullsForUnbound()
    {
        // For example, a statement using ?1 to ?3 with only ?1 bound is sent with three values,
        // the last two null.
        if (int(m_values.size()) < m_count) {
            m_values.resize(size_t(m_count));
            m_nulls.resize(size_t(m_count), true);
        }
    }

    void run()
    {
        // Runs once between resets; later steps walk the kept result.
        if (m_result)
            return;
        nullsForUnbound();
        // If execPrepared throws, m_result stays null and the next step tries again.
        m_result = m_db.execPrepared(m_sql, m_name, m_generation, m_values, m_nulls, file, m_write);
        m_row = -1;
    }

    PgDatabase &m_db;
    QString m_sql;
    bool m_write = false;
    bool m_insert = false;
    int m_count = 0;
    QByteArray m_name;     // of the statement prepared on the server
    int m_generation = -1; // the connection it was prepared on
    std::vector<QByteArray> m_values;
    std::vector<bool> m_nulls;
    PGresult *m_result = nullptr;
    int m_row = -1;
};

} // namespace

QString schemaOfFile(const QString &fileName)
{
    // "Clientes.mdb" gives clientes: completeBaseName keeps everything before the last dot.
    return QFileInfo(fileName).completeBaseName().toLower();
}

// Turns the store's ?n parameters into the server's $n form and the word rowid into torvi_orden,
// copying quoted text unchanged, and reports the highest parameter number. For example, "SELECT
// rowid FROM t WHERE a = ?2 AND b = ?1" becomes "SELECT torvi_orden FROM t WHERE a = $2 AND b =
// $1" with a count of 2.
QString numberedParameters(const QString &sql, int *count)
{
    QString out;
    out.reserve(sql.size() + 8);
    int highest = 0;
    int plain = 0;
    QChar quote;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        // Inside quotes, everything is copied until the same quote closes them. A doubled quote
        // closes and reopens, so it also comes out unchanged.
        if (!quote.isNull()) {
            out += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out += c;
            continue;
        }
        // The order written, which the store's statements call rowid.
        if ((c == QLatin1Char('r') || c == QLatin1Char('R'))
            && QStringView(sql).mid(i, 5).compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0
            && (i == 0 || !(sql[i - 1].isLetterOrNumber() || sql[i - 1] == QLatin1Char('_')))
            && (i + 5 >= sql.size() || !(sql[i + 5].isLetterOrNumber() || sql[i + 5] == QLatin1Char('_')))) {
            // Replaced only as a whole word: myrowid or rowid_x stay as they are. i += 4 plus the
            // loop's increment skips the rest of the word.
            out += QLatin1String("torvi_orden");
            i += 4;
            continue;
        }
        if (c != QLatin1Char('?')) {
            out += c;
            continue;
        }
        int j = i + 1;
        while (j < sql.size() && sql[j].isDigit())
            ++j;
        // ?n keeps its number. A bare ? is numbered by how many bare ones came before it, so "?,
        // ?" becomes "$1, $2".
        const int n = j > i + 1 ? QStringView(sql).mid(i + 1, j - i - 1).toInt() : ++plain;
        highest = std::max(highest, n);
        out += QLatin1Char('$') + QString::number(n);
        i = j - 1;
    }
    if (count)
        *count = highest;
    return out;
}

// Builds the text messages use for the server: host, port and database, never the password. For
// example, "host=srv port=5432 dbname=torvi" gives «srv:5432», base «torvi».
QString PgDatabase::describe(const QString &connection)
{
    char *error = nullptr;
    PQconninfoOption *options = PQconninfoParse(connection.toUtf8().constData(), &error);
    PQfreemem(error);
    QString host, port, dbname, user;
    if (options) {
        for (PQconninfoOption *o = options; o->keyword; ++o) {
            if (!o->val)
                continue;
            const QString value = QString::fromUtf8(o->val);
            // host wins over hostaddr in either order; hostaddr is used only while no host has
            // been seen.
            if (!std::strcmp(o->keyword, "host") || (!std::strcmp(o->keyword, "hostaddr") && host.isEmpty()))
                host = value;
            else if (!std::strcmp(o->keyword, "port"))
                port = value;
            else if (!std::strcmp(o->keyword, "dbname"))
                dbname = value;
            else if (!std::strcmp(o->keyword, "user"))
                user = value;
        }
        PQconninfoFree(options);
    }
    if (host.isEmpty())
        host = QStringLiteral("localhost");
    // Without a dbname, libpq uses the database named like the user, so messages name that one.
    if (dbname.isEmpty())
        dbname = user;
    return QStringLiteral("«%1», base «%2»").arg(port.isEmpty() ? host : host + QLatin1Char(':') + port, dbname);
}

PgDatabase::~PgDatabase()
{
    // The cached cursors go first: each clears its own result and refers to this object.
    statements.clear();
    if (conn)
        PQfinish(conn);
}

void PgDatabase::connect()
{
    // connect() also reconnects: the old connection is closed first.
    if (conn)
        PQfinish(conn);
    // Pipeline entries belong to the old connection and are forgotten with it.
    pipeline.clear();
    conn = connectTo(connection);
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        const QString engine = conn ? QString::fromUtf8(PQerrorMessage(conn)).trimmed() : QString();
        qWarning().noquote() << QStringLiteral("Almacén de datos: servidor %1: %2").arg(server, engine);
        // Checked in this order: a password or authentication problem, then a missing database,
        // and otherwise an unreachable server. The server's own text goes only to the log.
        const bool password = conn && (PQconnectionNeedsPassword(conn) || PQconnectionUsedPassword(conn));
        const bool noDatabase = engine.contains(QLatin1String("does not exist"))
                                && engine.contains(QLatin1String("database"), Qt::CaseInsensitive);
        if (conn)
            PQfinish(conn);
        conn = nullptr;
        if (password || engine.contains(QLatin1String("authentication"), Qt::CaseInsensitive)
            || engine.contains(QLatin1String("pg_hba.conf")) || engine.contains(QLatin1String("role")))
            throw StoreError(Kind::Password,
                             QStringLiteral("El servidor de bases de datos %1 rechazó el usuario o la contraseña "
                                            "(al abrir %2). Revise la conexión indicada con --servidor.")
                                 .arg(server, quotedFileName(fileName)),
                             fileName);
        if (noDatabase)
            throw StoreError(Kind::MissingFile,
                             QStringLiteral("No existe la base de datos del servidor %1 (al abrir %2). Revise la "
                                            "conexión indicada con --servidor.")
                                 .arg(server, quotedFileName(fileName)),
                             fileName);
        throw StoreError(Kind::MissingFile,
                         QStringLiteral("No se puede conectar con el servidor de bases de datos %1 (al abrir %2): "
                                        "no responde o no acepta conexiones. Revise que esté encendido y la "
                                        "conexión indicada con --servidor.")
                             .arg(server, quotedFileName(fileName)),
                         fileName);
    }
    // The server's notices (a schema dropped with its tables...) are no
    // business of the operator's.
    PQsetNoticeProcessor(conn, [](void *, const char *) {}, nullptr);
    lost = false;
    prepared.clear();
    // Raising the generation makes every cursor's preparedOn stale, so each one prepares its
    // statement again on the new connection.
    ++generation;
    // Dates travel as yyyy-mm-dd, numbers in their shortest exact form.
    execSimple(QStringLiteral("SET datestyle TO 'ISO, DMY'; SET extra_float_digits TO 1; "
                              "SET lock_timeout TO 0; SET statement_timeout TO 0"));
    // Finds the schema where citext is installed, so setSearchPath can append it and the citext
    // type resolves; public is assumed when the extension is not installed.
    PGresult *r = PQexec(conn, "SELECT n.nspname FROM pg_extension e JOIN pg_namespace n ON n.oid = e.extnamespace "
                               "WHERE e.extname = 'citext'");
    if (PQresultStatus(r) != PGRES_TUPLES_OK)
        fail(r, QStringLiteral("extension"), -1);
    extensionSchema = PQntuples(r) > 0 ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QStringLiteral("public");
    PQclear(r);
}

void PgDatabase::ensureConnected()
{
    if (!lost)
        return;
    // Work of an open transaction died with the connection, so this throws instead of reconnecting
    // mid-unit.
    if (txDepth > 0)
        connectionLost(-1);
    connect();
    setSearchPath();
}

void PgDatabase::setSearchPath()
{
    QStringList searchPath;
    // Schemas are listed in the order of `files`, so a plain table name resolves to the first file
    // that has it, as fileOfTable does.
    for (const QString &s : schemas)
        searchPath << pgName(s);
    searchPath << pgName(extensionSchema);
    execSimple(QStringLiteral("SET search_path TO ") + searchPath.join(QStringLiteral(", ")));
}

std::unique_ptr<PgDatabase> PgDatabase::open(const QString &connection, const QString &fileName)
{
    auto d = std::make_unique<PgDatabase>();
    d->connection = connection;
    d->server = describe(connection);
    // Only the file-name part counts; on the server a path is reduced to it, and `path` repeats
    // the name.
    d->fileName = QFileInfo(fileName).fileName();
    d->path = d->fileName;
    d->connect();
    d->addFile(fileName, {});
    return d;
}

void PgDatabase::addFile(const QString &name, const QString &)
{
    // The password is ignored: access to the server comes from the connection text.
    File f;
    f.fileName = QFileInfo(name).fileName();
    f.path = f.fileName;
    f.def = fileDef(f.fileName);
    const QString schema = schemaOfFile(f.fileName);
    f.qualifier = pgName(schema) + QLatin1Char('.');
    {
        const QByteArray s = schema.toUtf8();
        const char *values[] = {s.constData()};
        // The schema is checked first, so a file missing on the server is reported as a missing
        // file and not as a missing table later.
        PGresult *r = PQexecParams(conn, "SELECT 1 FROM pg_namespace WHERE nspname = $1", 1, nullptr, values, nullptr,
                                   nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK)
            fail(r, QStringLiteral("schema"), -1);
        const bool present = PQntuples(r) > 0;
        PQclear(r);
        if (!present)
            throw StoreError(Kind::MissingFile,
                             QStringLiteral("No se encuentra el archivo %1 en el servidor de bases de datos %2 (falta "
                                            "el esquema «%3»). Créelo con --crear-base o páselo con --migrar.")
                                 .arg(quotedFileName(f.fileName), server, schema),
                             f.fileName);
    }
    // The first file added becomes the connection's main file.
    if (files.empty()) {
        path = f.path;
        fileName = f.fileName;
        def = f.def;
    }
    files.push_back(f);
    schemas.push_back(schema);
    // If SET search_path fails, the file is taken out again, so `files` and `schemas` match the
    // search path in force.
    try {
        setSearchPath();
    } catch (...) {
        files.pop_back();
        schemas.pop_back();
        throw;
    }
}

QString PgDatabase::quoteName(const QString &name) const
{
    return pgName(name);
}

std::unique_ptr<Cursor> PgDatabase::prepare(const QString &sql, int)
{
    // The file index is unused; the cursor prepares its statement on its first run.
    return std::make_unique<PgCursor>(*this, sql);
}

void PgDatabase::waitForResult(Waiting &w)
{
    // The limit is read at each wait, so a change applies to the next one. For example, 60000 ms
    // gives 6e10 ns.
    const qint64 limitNs = qint64(busyWaitLimit().count()) * 1000000;
    while (PQisBusy(conn)) {
        waitReadable(PQsocket(conn), 10);
        // PQconsumeInput fails when the connection broke. The loop ends, and the following
        // PQgetResult reports what happened.
        if (!PQconsumeInput(conn))
            break;
        if (!PQisBusy(conn))
            break;
        // Reads never call the hook or cancel; they wait as long as the server takes.
        if (!w.mayWait)
            continue;
        const qint64 waited = monotonicNs() - w.start;
        // Once 10 ms have passed, the hook is called with true on every 10 ms poll until a cancel
        // is sent. While it runs, inHook makes calls on this connection throw Busy.
        if (waited >= kWaitNoticeNs && hasBusyWaitHook() && !w.cancelled) {
            w.told = true;
            inHook = true;
            callBusyWaitHook(true);
            inHook = false;
        }
        // The cancel is requested once. The statement then ends in a failure, and failure()
        // reports it as Busy because the cancelled flag is passed along to it.
        if (waited >= limitNs && !w.cancelled) {
            // Given up: the server stops the statement, which then fails.
            if (PGcancel *cancel = PQgetCancel(conn)) {
                char error[256];
                PQcancel(cancel, error, int(sizeof error));
                PQfreeCancel(cancel);
            }
            w.cancelled = true;
        }
    }
}

void PgDatabase::endWait(Waiting &w)
{
    // The hook hears false only if it was told true during this wait.
    if (w.told) {
        w.told = false;
        inHook = true;
        callBusyWaitHook(false);
        inHook = false;
    }
}

PGresult *PgDatabase::await(int file, bool mayWait, bool *cancelled)
{
    Waiting w;
    w.start = monotonicNs();
    w.mayWait = mayWait;
    waitForResult(w);
    PGresult *result = nullptr;
    // Every result is read, up to the null that ends them, so the connection is ready for the next
    // command.
    while (PGresult *r = PQgetResult(conn)) {
        // The first failure is what is told; later results are only drained.
        if (!result || (failed(r) && !failed(result))) {
            PQclear(result);
            result = r;
        } else {
            PQclear(r);
        }
    }
    endWait(w);
    *cancelled = w.cancelled;
    Q_UNUSED(file);
    return result;
}

void PgDatabase::ensurePrepared(const QString &sql, QByteArray &name, int &preparedOn, int file, bool mayWait)
{
    if (preparedOn == generation)
        return;  // the cursor knows its statement on this connection
    // Another cursor with the same text already prepared it on this connection, so its name is
    // reused.
    if (auto it = prepared.constFind(sql); it != prepared.constEnd()) {
        name = it.value();
        preparedOn = generation;
        return;
    }
    // Names run torvi_1, torvi_2 and so on, counted by namesGiven.
    QByteArray given = "torvi_" + QByteArray::number(++namesGiven);
    int count = 0;
    const QByteArray text = numberedParameters(sql, &count).toUtf8();
    if (!PQsendPrepare(conn, given.constData(), text.constData(), 0, nullptr))
        connectionLost(file);
    // The name is recorded before the outcome is known. If the prepare turns out to have failed,
    // endPipeline clears `prepared` and raises the generation.
    if (inPipeline()) {
        // Read back with the rest; should it fail, every statement is
        // prepared anew.
        pipeline.push_back({Pipelined::Kind::Prepare, sql, file, nullptr});
    } else {
        // Preparing a write already takes its table: it may wait too.
        bool cancelled = false;
        // A write's mayWait reaches here too, so a prepare that waits on a locked table also calls
        // the hook and may be cancelled.
        PGresult *r = await(file, mayWait, &cancelled);
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            fail(r, sql, file, cancelled);
        PQclear(r);
    }
    name = given;
    prepared.insert(sql, name);
    preparedOn = generation;
}

std::shared_ptr<WrittenRow> PgDatabase::sendDeferred(const QString &sql, QByteArray &name, int &preparedOn,
                                                     const std::vector<QByteArray> &values,
                                                     const std::vector<bool> &nulls, int file)
{
    // Only inside a unit of work, whose commit reads the outcome back.
    if (txDepth == 0 || implicitWork || txRollbackOnly || lost || !conn)
        return nullptr;
    refuseDuringWait();
    // Pipeline mode is entered with the first deferred insert. If libpq refuses, null is returned
    // and step() runs the insert normally.
    if (!inPipeline() && !PQenterPipelineMode(conn))
        return nullptr;
    // mayWait is false: a deferred insert sends its prepare without waiting for a result.
    ensurePrepared(sql, name, preparedOn, file, false);
    std::vector<const char *> pointers(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        pointers[i] = nulls[i] ? nullptr : values[i].constData();
    if (!PQsendQueryPrepared(conn, name.constData(), int(values.size()), pointers.data(), nullptr, nullptr, 0))
        connectionLost(file);
    auto into = std::make_shared<WrittenRow>();
    pipeline.push_back({Pipelined::Kind::Insert, sql, file, into});
    // A long run of inserts (a whole list loaded in one unit) is read back
    // now and then, so that neither side holds all of it.
    if (pipeline.size() >= kMaxPipelined)
        endPipeline(file, false);
    return into;
}

void PgDatabase::settleWrites()
{
    // Settles any inserts still in the pipeline, so their outcomes are known.
    if (inPipeline())
        endPipeline(-1, false);
}

PGresult *PgDatabase::endPipeline(int file, bool mayWait, bool raise)
{
    if (!inPipeline())
        return nullptr;
    // The sync point marks the end of what is sent. If it cannot be sent, the connection is
    // treated as lost.
    if (!PQpipelineSync(conn)) {
        const StoreError e = lostConnection(file);
        if (raise)
            throw e;
        return nullptr;
    }
    std::optional<StoreError> first;
    std::vector<std::shared_ptr<WrittenRow>> notRun;
    PGresult *own = nullptr;
    Waiting w;
    w.start = monotonicNs();
    w.mayWait = mayWait;
    // Entries are read in the order they were sent, and each statement's results end with a null.
    // Losing the connection stops the reading.
    while (!pipeline.empty() && !lost) {
        const Pipelined p = std::move(pipeline.front());
        pipeline.pop_front();
        // The results of one statement, up to the null that ends them.
        PGresult *kept = nullptr;
        for (;;) {
            waitForResult(w);
            PGresult *r = PQgetResult(conn);
            if (!r)
                break;
            // The first result is kept, or the first failure after a success.
            if (!kept || (failed(r) && !failed(kept))) {
                PQclear(kept);
                kept = r;
            } else {
                PQclear(r);
            }
        }
        const ExecStatusType status = kept ? PQresultStatus(kept) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
            // The columns returned by the insert (row 0) are stored in its WrittenRow, which is
            // then marked done.
            if (p.kind == Pipelined::Kind::Insert) {
                for (int i = 0; i < PQnfields(kept); ++i)
                    p.into->columns.push_back(valueAt(kept, 0, i));
                p.into->done = true;
            }
            // The result of a statement that joined the pipeline, or of COMMIT, is kept for the
            // caller; the others are freed.
            if (p.kind == Pipelined::Kind::Own)
                own = kept;
            else
                PQclear(kept);
            continue;
        }
        // A failed prepare leaves no statement on the server: `prepared` is cleared and the
        // generation raised, so every cursor prepares anew.
        if (p.kind == Pipelined::Kind::Prepare) {
            // The statement is not on the server: every cursor prepares
            // its own anew.
            prepared.clear();
            ++generation;
        }
        // Statements after a failure are skipped by the server; they get the first error once the
        // whole pipeline has been read.
        if (status == PGRES_PIPELINE_ABORTED) {
            // Not run: an earlier statement failed.
            PQclear(kept);
            if (p.into)
                notRun.push_back(p.into);
            continue;
        }
        // failure() takes and frees `kept`. If it finds the connection gone, it sets `lost`, which
        // ends the loop.
        const StoreError e = failure(kept, p.sql, p.file, w.cancelled);
        if (!first)
            first = e;
        if (p.into) {
            p.into->done = true;
            p.into->failure = e;
        }
    }
    // What is left, up to the sync result, is drained so the connection can leave pipeline mode.
    if (!lost) {
        // The sync point closes the pipeline.
        for (;;) {
            waitForResult(w);
            PGresult *r = PQgetResult(conn);
            if (!r)
                break;
            const bool sync = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
            PQclear(r);
            if (sync)
                break;
        }
        // Failing to leave pipeline mode with no other error found is reported as a lost
        // connection.
        if (!PQexitPipelineMode(conn) && !first)
            first = lostConnection(file);
    }
    endWait(w);
    // Statements were skipped but no failure was seen, so a general message names the whole unit.
    if (!first && !notRun.empty())
        first = StoreError(Kind::Engine,
                           QStringLiteral("Una parte de la operación falló en %1; no se guardó nada.").arg(namedFiles()),
                           fileName);
    // On a failure, the unit is spoiled, the kept result is freed, and every insert not yet read
    // shares the error. With raise false (beginWork and rollbackWork), null is returned instead of
    // throwing.
    if (first) {
        PQclear(own);
        if (txDepth > 0)
            txRollbackOnly = true;
        // What was not run after the failure fails with it.
        for (const std::shared_ptr<WrittenRow> &into : notRun) {
            into->done = true;
            into->failure = first;
        }
        abandonPipeline(*first);
        if (raise)
            throw *first;
        return nullptr;
    }
    // The caller owns this result; it is null when no statement joined the pipeline.
    return own;
}

void PgDatabase::abandonPipeline(const StoreError &error)
{
    // Inserts still waiting in the pipeline get the error as their outcome.
    for (Pipelined &p : pipeline)
        if (p.into) {
            p.into->done = true;
            p.into->failure = error;
        }
    pipeline.clear();
}

void PgDatabase::execSimple(const QString &sql, int file, bool mayWait)
{
    // The text may hold several statements separated by semicolons; the result checked is the one
    // await() keeps.
    refuseDuringWait();
    // The inserts sent before it come first (and their failure, if any).
    endPipeline(file, mayWait);
    if (!conn || !PQsendQuery(conn, sql.toUtf8().constData()))
        connectionLost(file);
    bool cancelled = false;
    PGresult *r = await(file, mayWait, &cancelled);
    const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        fail(r, sql, file, cancelled);
    PQclear(r);
}

PGresult *PgDatabase::execPrepared(const QString &sql, QByteArray &name, int &preparedOn,
                                   const std::vector<QByteArray> &values, const std::vector<bool> &nulls, int file,
                                   bool mayWait)
{
    refuseDuringWait();
    // A connection lost outside a unit is reopened here before running.
    ensureConnected();
    // Inserts of the unit still in the pipeline: this statement follows them
    // there, and one round trip reads back all of it.
    const bool piped = inPipeline();
    ensurePrepared(sql, name, preparedOn, file, mayWait);
    std::vector<const char *> pointers(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        pointers[i] = nulls[i] ? nullptr : values[i].constData();
    if (!PQsendQueryPrepared(conn, name.constData(), int(values.size()), pointers.data(), nullptr, nullptr, 0))
        connectionLost(file);
    // The statement follows the unit's inserts in the pipeline, and endPipeline returns its result
    // after theirs.
    if (piped) {
        pipeline.push_back({Pipelined::Kind::Own, sql, file, nullptr});
        return endPipeline(file, mayWait);
    }
    bool cancelled = false;
    PGresult *r = await(file, mayWait, &cancelled);
    const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        fail(r, sql, file, cancelled);
    // The caller owns r; a PgCursor keeps it until reset().
    return r;
}

StoreError PgDatabase::lostConnection(int file)
{
    // Returns the error without throwing, so endPipeline can decide whether to throw it.
    if (conn)
        qWarning().noquote() << QStringLiteral("Almacén de datos: servidor %1: %2")
                                    .arg(server, QString::fromUtf8(PQerrorMessage(conn)).trimmed());
    // `lost` makes ensureConnected reconnect before the next statement and keeps sendDeferred from
    // deferring.
    lost = true;
    if (txDepth > 0)
        txRollbackOnly = true;
    // A valid file index names that file; otherwise every file of the unit is named.
    const QString named = file >= 0 && size_t(file) < files.size() ? quotedFileName(files[size_t(file)].fileName)
                                                                    : namedFiles();
    StoreError error(Kind::Engine,
                     QStringLiteral("Se perdió la conexión con el servidor de bases de datos %1 mientras se trabajaba "
                                    "con %2; no se guardó nada de la operación en curso. Intente nuevamente.")
                         .arg(server, named),
                     file >= 0 && size_t(file) < files.size() ? files[size_t(file)].fileName : fileName);
    abandonPipeline(error);
    return error;
}

void PgDatabase::connectionLost(int file)
{
    throw lostConnection(file);
}

StoreError PgDatabase::failure(PGresult *result, const QString &what, int file, bool cancelledByUs)
{
    // Takes ownership of the result and frees it here.
    const QString state = sqlState(result);
    const QString engine = result ? QString::fromUtf8(PQresultErrorMessage(result)).trimmed()
                                  : QString::fromUtf8(conn ? PQerrorMessage(conn) : "").trimmed();
    PQclear(result);
    // A dead connection, a state of class 08 or one of the three 57P0 states is reported as a lost
    // connection.
    if (!conn || PQstatus(conn) != CONNECTION_OK || state.startsWith(QLatin1String("08"))
        || state == QLatin1String("57P01") || state == QLatin1String("57P02") || state == QLatin1String("57P03"))
        return lostConnection(file);
    // The server has given up the whole transaction.
    if (txDepth > 0 && !implicitWork)
        txRollbackOnly = true;
    // An index outside `files` still names the file when the connection has only one; with
    // several, all are named.
    const File *f = file >= 0 && size_t(file) < files.size() ? &files[size_t(file)]
                    : files.size() == 1                       ? &files[0]
                                                              : nullptr;
    const QString name = f ? f->fileName : fileName;
    const QString named = f ? quotedFileName(f->fileName) : namedFiles();
    // Every state except 23505 is logged; 23505 is only returned, as DuplicateKey.
    if (state != QLatin1String("23505"))
        qWarning().noquote() << QStringLiteral("Almacén de datos: servidor %1, %2: %3 (%4) [%5]")
                                    .arg(server, named, engine, state, what);
    const QString cls = state.left(2);
    if (state == QLatin1String("23505"))
        return StoreError(Kind::DuplicateKey, QStringLiteral("Ya existe un registro con esa clave en %1.").arg(named),
                          name);
    // Our own cancel gives Busy only when cancelledByUs is set. A 57014 without it falls through
    // to the general message.
    if (state == QLatin1String("55P03") || state == QLatin1String("40P01") || state == QLatin1String("40001")
        || (cancelledByUs && state == QLatin1String("57014")))
        return StoreError(Kind::Busy,
                          QStringLiteral("Otra estación tiene en uso el archivo %1 y no lo liberó a tiempo; "
                                         "no se guardó nada. Intente nuevamente.")
                              .arg(named),
                          name);
    // Reported with the same message commit() gives for a spoiled unit, naming every file.
    if (state == QLatin1String("25P02"))
        return StoreError(Kind::Engine,
                          QStringLiteral("Una parte de la operación falló en %1; no se guardó nada.").arg(namedFiles()),
                          fileName);
    // A value of the wrong form, or one a rule of the table refuses.
    if (cls == QLatin1String("22") || state == QLatin1String("23502") || state == QLatin1String("23514"))
        return StoreError(Kind::BadValue,
                          QStringLiteral("Un valor no es válido para un campo de %1; no se guardó nada.").arg(named),
                          name);
    // Missing tables, columns or schemas give Schema errors naming the server.
    if (state == QLatin1String("42P01") || state == QLatin1String("42703") || state == QLatin1String("3F000"))
        return StoreError(Kind::Schema,
                          QStringLiteral("Falta una tabla o un campo de %1 en el servidor de bases de datos %2.")
                              .arg(named, server),
                          name);
    if (state == QLatin1String("42501"))
        return StoreError(Kind::ReadOnly,
                          QStringLiteral("El usuario del servidor de bases de datos %1 no tiene permiso para escribir "
                                         "en %2; no se guardó nada.")
                              .arg(server, named),
                          name);
    // 53100 is tested before the rest of class 53, which gets the general resources message.
    if (state == QLatin1String("53100"))
        return StoreError(Kind::Engine,
                          QStringLiteral("El disco del servidor de bases de datos %1 está lleno; no se guardó nada.")
                              .arg(server),
                          name);
    if (cls == QLatin1String("53"))
        return StoreError(Kind::Engine,
                          QStringLiteral("Al servidor de bases de datos %1 le faltan recursos para trabajar con %2; "
                                         "no se guardó nada. Intente nuevamente.")
                              .arg(server, named),
                          name);
    // Any other state is shown by its code, or "?" when the result had none.
    return StoreError(Kind::Engine,
                      QStringLiteral("Falló una operación con el archivo %1 en el servidor de bases de datos %2 "
                                     "(código %3); no se guardó nada.")
                          .arg(named, server, state.isEmpty() ? QStringLiteral("?") : state),
                      name);
}

void PgDatabase::fail(PGresult *result, const QString &what, int file, bool cancelledByUs)
{
    // Throws what failure() built; it never returns.
    throw failure(result, what, file, cancelledByUs);
}

bool PgDatabase::fileHasTable(int file, const QString &table)
{
    // For example, table Articulos of file 0 has key "0/articulos". Only found tables are
    // remembered, so a table missing now is looked up again next time.
    const QString key = QString::number(file) + QLatin1Char('/') + table.toLower();
    if (knownTables.contains(key))
        return true;
    Statement q(*this,
                QStringLiteral("SELECT 1 FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                               "WHERE n.nspname = ?1 AND c.relname = ?2 AND c.relkind IN ('r', 'p', 'v')"),
                file);
    q.bind(1, schemas[size_t(file)]);
    q.bind(2, table.toLower());
    const bool found = q.step();
    if (found)
        knownTables.insert(key, true);
    return found;
}

QStringList PgDatabase::fieldsOf(int file, const TableDef &table)
{
    // Lists every live user column, torvi_orden included, lower case.
    Statement q(*this,
                QStringLiteral("SELECT a.attname FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                               "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = ?1 "
                               "AND c.relname = ?2 AND a.attnum > 0 AND NOT a.attisdropped"),
                file);
    q.bind(1, schemas[size_t(file)]);
    q.bind(2, table.name.toLower());
    QStringList present;
    while (q.step())
        present << q.column(0).toString().toLower();
    return present;
}

// One counter serves every file: asking for file 0 and then file 1 gives two different numbers.
quint64 PgDatabase::fileVersion(int)
{
    // The server cannot say cheaply whether a table changed: every question
    // gets a new answer, and the views read again what they hold.
    return ++versions;
}

bool PgDatabase::fileWritable(int file)
{
    // bool_and covers every ordinary table of the schema, and coalesce gives true when there are
    // none, so one row always comes back.
    Statement q(*this,
                QStringLiteral("SELECT coalesce(bool_and(has_table_privilege(c.oid, 'INSERT, UPDATE, DELETE')), true) "
                               "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                               "WHERE n.nspname = ?1 AND c.relkind = 'r'"),
                file);
    q.bind(1, schemas[size_t(file)]);
    // Only "f", some table lacking one of the three privileges, makes the file read-only.
    return !q.step() || q.column(0).toString() != QLatin1String("f");
}

qint64 PgDatabase::insertedOrder(Cursor &insert, bool row)
{
    // RETURNING names the order column first, so it is column 0; without a row the result is 0.
    return row ? insert.column(0).toLongLong() : 0;
}

QString PgDatabase::tablesOf(int file) const
{
    // Lists the file's catalogue tables, qualified by its schema; empty when the file has no
    // catalogue entry.
    QStringList tables;
    const File &f = files[size_t(file)];
    if (f.def)
        for (const TableDef &t : f.def->tables)
            tables << f.qualifier + pgName(t.name);
    return tables.join(QStringLiteral(", "));
}

void PgDatabase::beginWork(bool unit)
{
    // Pipeline work left over is settled without throwing, and its result is discarded.
    ensureConnected();
    PQclear(endPipeline(-1, false, false));
    // No BEGIN is sent: each statement commits on its own, and commitWork and rollbackWork then do
    // nothing.
    if (!unit) {
        // One write: the statement is a transaction of its own, and waits
        // for a unit of another workstation that holds its table.
        implicitWork = true;
        return;
    }
    implicitWork = false;
    QStringList all;
    for (int i = 0; i < int(files.size()); ++i)
        if (const QString t = tablesOf(i); !t.isEmpty())
            all << t;
    // With no catalogue tables to lock, a plain BEGIN opens the unit.
    if (all.isEmpty()) {
        execSimple(QStringLiteral("BEGIN"));
        return;
    }
    // Usually nobody holds the tables: one round trip takes them all.
    const QString lockAll =
        QStringLiteral("BEGIN; LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE NOWAIT").arg(all.join(QStringLiteral(", ")));
    // Sent as one text: BEGIN, then a NOWAIT lock on every table, which fails at once if another
    // connection holds any of them.
    refuseDuringWait();
    if (!PQsendQuery(conn, lockAll.toUtf8().constData()))
        connectionLost(-1);
    bool cancelled = false;
    PGresult *r = await(-1, false, &cancelled);
    const QString state = sqlState(r);
    const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    // The transaction is open with every table locked.
    if (status == PGRES_COMMAND_OK) {
        PQclear(r);
        return;
    }
    // Any failure other than a lock held elsewhere rolls back the half-open transaction and is
    // thrown.
    if (state != QLatin1String("55P03")) {
        if (PQstatus(conn) == CONNECTION_OK)
            PQclear(PQexec(conn, "ROLLBACK"));
        fail(r, lockAll, -1);
    }
    PQclear(r);
    // Another workstation holds one: file by file in the catalogue's order,
    // waiting, so that the one that keeps this one waiting is named.
    PQclear(PQexec(conn, "ROLLBACK"));
    // A new transaction locks file by file with mayWait set, so the hook and the limit apply, and
    // a failed wait names the file it was waiting on.
    execSimple(QStringLiteral("BEGIN"));
    try {
        for (int i = 0; i < int(files.size()); ++i)
            if (const QString t = tablesOf(i); !t.isEmpty())
                execSimple(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(t), i, true);
    } catch (...) {
        // If a lock fails, the transaction is rolled back unless the connection is already gone.
        if (conn && !lost)
            PQclear(PQexec(conn, "ROLLBACK"));
        throw;
    }
}

void PgDatabase::commitWork()
{
    // In the implicit case the statement has already committed on its own.
    if (implicitWork) {
        implicitWork = false;
        return;
    }
    refuseDuringWait();
    if (lost)
        connectionLost(-1);
    PGresult *r = nullptr;
    // In pipeline mode, COMMIT follows the unit's inserts in the same round trip, and their
    // failures come first.
    if (inPipeline()) {
        // The commit follows the unit's inserts: one round trip for all.
        if (!PQsendQueryParams(conn, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0))
            connectionLost(-1);
        pipeline.push_back({Pipelined::Kind::Own, QStringLiteral("COMMIT"), -1, nullptr});
        r = endPipeline(-1, false);
    } else {
        if (!PQsendQuery(conn, "COMMIT"))
            connectionLost(-1);
        bool cancelled = false;
        r = await(-1, false, &cancelled);
    }
    const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    // A COMMIT that does not succeed is turned into a StoreError.
    if (status != PGRES_COMMAND_OK)
        fail(r, QStringLiteral("COMMIT"), -1);
    // A transaction the server had given up ends in a rollback.
    const bool rolledBack = std::strcmp(PQcmdStatus(r), "ROLLBACK") == 0;
    PQclear(r);
    // A COMMIT reported as ROLLBACK means the server had given up the transaction; it is reported
    // as the unit failing.
    if (rolledBack)
        throw StoreError(Kind::Engine,
                         QStringLiteral("Una parte de la operación falló en %1; no se guardó nada.").arg(namedFiles()),
                         fileName);
}

void PgDatabase::rollbackWork()
{
    // In the implicit case there is nothing to undo here: the statement was a transaction of its
    // own.
    if (implicitWork) {
        implicitWork = false;
        return;
    }
    // What is still in the pipeline is read back and thrown away.
    PQclear(endPipeline(-1, false, false));
    // ROLLBACK is sent only on a live connection; rollbackWork never throws.
    if (conn && !lost && PQstatus(conn) == CONNECTION_OK)
        PQclear(PQexec(conn, "ROLLBACK"));
}

// ---------------------------------------------------------------------------
// The shop on a server

void PgDatabase::createShop(const QString &connection)
{
    // Works on a connection of its own, outside any unit; the first catalogue file names it in
    // messages.
    PgDatabase d;
    d.connection = connection;
    d.server = describe(connection);
    d.fileName = catalogue().first().fileName;
    d.connect();
    bool exists = false;
    // shopRecords opens a further connection; any schema of the catalogue already present stops
    // the creation.
    shopRecords(connection, &exists);
    if (exists)
        throw StoreError(Kind::Engine,
                         QStringLiteral("El servidor de bases de datos %1 ya tiene los archivos de un negocio; no se "
                                        "sobrescriben.")
                             .arg(d.server));
    // One text from BEGIN to COMMIT creates everything or nothing.
    QStringList sql{QStringLiteral("BEGIN"), QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext")};
    for (const FileDef &f : catalogue()) {
        const QString schema = pgName(schemaOfFile(f.fileName));
        sql << QStringLiteral("CREATE SCHEMA %1").arg(schema);
        for (const TableDef &t : f.tables) {
            // torvi_orden is the column numberedParameters puts in place of rowid; the identity
            // column gives it growing numbers.
            QStringList cols{QStringLiteral("torvi_orden bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")};
            for (const FieldDef &field : t.fields)
                cols << columnDefinition(field);
            const QString table = schema + QLatin1Char('.') + pgName(t.name);
            sql << QStringLiteral("CREATE TABLE %1 (%2)").arg(table, cols.join(QStringLiteral(", ")));
            // Indexes are named ix_<table>_<index>, and each non-unique one also carries
            // torvi_orden after its field.
            for (const IndexDef &ix : t.indexes)
                sql << QStringLiteral("CREATE %1INDEX %2 ON %3 (%4%5)")
                           .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(),
                                pgName(QStringLiteral("ix_") + t.name + QLatin1Char('_') + ix.name), table,
                                pgName(ix.field), ix.unique ? QString() : QStringLiteral(", torvi_orden"));
        }
    }
    sql << QStringLiteral("COMMIT");
    try {
        d.execSimple(sql.join(QStringLiteral(";\n")));
    } catch (const StoreError &e) {
        // If the text fails partway, its open transaction is rolled back.
        if (d.conn && PQstatus(d.conn) == CONNECTION_OK)
            PQclear(PQexec(d.conn, "ROLLBACK"));
        // Permission and engine errors get a hint about the rights needed; other kinds are
        // rethrown as they are.
        if (e.kind() == Kind::ReadOnly || e.kind() == Kind::Engine)
            throw StoreError(e.kind(),
                             QStringLiteral("No se pudieron crear los archivos en el servidor de bases de datos %1: "
                                            "el usuario necesita permiso para crear esquemas y la extensión citext "
                                            "en esa base. %2")
                                 .arg(d.server, e.message()));
        throw;
    }
}

void PgDatabase::dropShop(const QString &connection)
{
    // The schemas are dropped with CASCADE in one transaction, taking their tables and records; IF
    // EXISTS skips missing ones.
    PgDatabase d;
    d.connection = connection;
    d.server = describe(connection);
    d.fileName = catalogue().first().fileName;
    d.connect();
    QStringList sql{QStringLiteral("BEGIN")};
    for (const FileDef &f : catalogue())
        sql << QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(pgName(schemaOfFile(f.fileName)));
    sql << QStringLiteral("COMMIT");
    d.execSimple(sql.join(QStringLiteral(";\n")));
}

long long PgDatabase::shopRecords(const QString &connection, bool *exists)
{
    // Counts on a connection of its own; *exists becomes true once any catalogue schema is found.
    PgDatabase d;
    d.connection = connection;
    d.server = describe(connection);
    d.fileName = catalogue().first().fileName;
    d.connect();
    long long records = 0;
    *exists = false;
    for (const FileDef &f : catalogue()) {
        const QByteArray schema = schemaOfFile(f.fileName).toUtf8();
        const char *values[] = {schema.constData()};
        PGresult *r = PQexecParams(d.conn, "SELECT 1 FROM pg_namespace WHERE nspname = $1", 1, nullptr, values,
                                   nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK)
            d.fail(r, QStringLiteral("schema"), -1);
        const bool hasSchema = PQntuples(r) > 0;
        PQclear(r);
        if (!hasSchema)
            continue;
        *exists = true;
        for (const TableDef &t : f.tables) {
            const QString table = pgName(QString::fromUtf8(schema)) + QLatin1Char('.') + pgName(t.name);
            // to_regclass gives null for a missing table instead of failing, so tables absent on
            // the server are skipped.
            PGresult *found = PQexec(d.conn, QStringLiteral("SELECT to_regclass(%1) IS NOT NULL")
                                                 .arg(pgLiteral(table))
                                                 .toUtf8()
                                                 .constData());
            const bool present = PQresultStatus(found) == PGRES_TUPLES_OK && PQgetvalue(found, 0, 0)[0] == 't';
            PQclear(found);
            if (!present)
                continue;
            const QString sql = QStringLiteral("SELECT count(*) FROM ") + table;
            PGresult *n = PQexec(d.conn, sql.toUtf8().constData());
            if (PQresultStatus(n) != PGRES_TUPLES_OK)
                d.fail(n, sql, -1);
            // Each present table's count is added; the total is the sum over all schemas found.
            records += QByteArray(PQgetvalue(n, 0, 0)).toLongLong();
            PQclear(n);
        }
    }
    return records;
}

} // namespace store
