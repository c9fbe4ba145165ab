#pragma once

#include "store/database_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <QtTest>
#include <libpq-fe.h>

// The throwaway database server of the tests that run on one: the CTest
// fixture (scripts/pg_test_cluster.sh) starts it and names its state file
// in TORVI_TEST_SERVIDOR. Without that variable the tests use folders.
namespace test_server {

inline QString stateValue(const QString &key)
{
    QFile state(QString::fromLocal8Bit(qgetenv("TORVI_TEST_SERVIDOR")));
    if (!state.open(QIODevice::ReadOnly))
        return {};
    const QString prefix = key + QLatin1Char('=');
    for (const QByteArray &line : state.readAll().split('\n'))
        if (QString::fromUtf8(line).startsWith(prefix))
            return QString::fromUtf8(line).mid(prefix.size()).trimmed();
    return {};
}

inline bool active()
{
    return !qEnvironmentVariableIsEmpty("TORVI_TEST_SERVIDOR");
}

// The superuser's connection to the cluster's maintenance database.
inline QString adminConnection()
{
    const QString connection = stateValue(QStringLiteral("connection"));
    if (connection.isEmpty())
        qFatal("TORVI_TEST_SERVIDOR does not name the state file of a running test server");
    return connection;
}

// Runs one statement as the superuser (in the maintenance database, or the
// one of `connection`); false (and a warning) when it fails.
inline bool admin(const QString &sql, const QString &connection = {})
{
    PGconn *conn = PQconnectdb((connection.isEmpty() ? adminConnection() : connection).toUtf8().constData());
    bool ok = PQstatus(conn) == CONNECTION_OK;
    if (ok) {
        PGresult *r = PQexec(conn, sql.toUtf8().constData());
        ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        if (!ok)
            qWarning("%s: %s", qPrintable(sql), PQresultErrorMessage(r));
        PQclear(r);
    } else {
        qWarning("%s", PQerrorMessage(conn));
    }
    PQfinish(conn);
    return ok;
}

// A new empty database of the cluster; returns the connection to it.
inline QString createDatabase(QString *name)
{
    static int made = 0;
    *name = QStringLiteral("torvi_t%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
    if (!admin(QStringLiteral("CREATE DATABASE %1").arg(*name)))
        qFatal("cannot create a test database");
    QString connection = adminConnection();
    connection.replace(QStringLiteral("dbname=postgres"), QStringLiteral("dbname=") + *name);
    return connection;
}

inline void dropDatabase(const QString &name)
{
    admin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
}

} // namespace test_server

// A fresh shop with every file and table and the ADMIN user, removed at the
// end of the test: a database folder in a temporary directory, or on the
// test server (test_server::active()) a database of its own, whose
// connection is written into the folder as "servidor.conexion" so that
// other processes find it with at().
class TempDatabaseFolder {
public:
    TempDatabaseFolder()
    {
        path = dir.path() + QStringLiteral("/Bases");
        if (test_server::active()) {
            QDir().mkpath(path);
            connection = test_server::createDatabase(&database);
            QFile note(path + QStringLiteral("/servidor.conexion"));
            if (note.open(QIODevice::WriteOnly))
                note.write(connection.toUtf8());
            store::DatabaseFolder::createOnServer(connection);
        } else {
            store::DatabaseFolder::create(path);
        }
    }
    ~TempDatabaseFolder()
    {
        if (!database.isEmpty())
            test_server::dropDatabase(database);
    }
    bool onServer() const { return !connection.isEmpty(); }
    store::DatabaseFolder folder() const
    {
        return onServer() ? store::DatabaseFolder::onServer(connection) : store::DatabaseFolder(path);
    }
    std::unique_ptr<store::Database> open(const QString &file) const { return folder().open(file); }

    // The shop of a TempDatabaseFolder made by another process, from its path.
    static store::DatabaseFolder at(const QString &path)
    {
        QFile note(path + QStringLiteral("/servidor.conexion"));
        if (note.open(QIODevice::ReadOnly))
            return store::DatabaseFolder::onServer(QString::fromUtf8(note.readAll()));
        return store::DatabaseFolder(path);
    }

    QTemporaryDir dir;
    QString path;          // the folder (on a server: where the connection is noted)
    QString connection;    // on a server
    QString database;      // on a server: the database's name
};

// main() of a test that starts copies of itself as other workstations:
// "<program> --child <folder> <count>" runs `child` in a process of its own
// (a failure thrown there is printed and ends it with a non-zero code);
// anything else runs the test object.
template <typename Test>
int runTestOrChild(int argc, char **argv, const std::function<int(const QString &, int)> &child)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--child") == 0) {
        try {
            return child(QString::fromLocal8Bit(argv[2]), atoi(argv[3]));
        } catch (const std::exception &e) {
            qWarning("%s", e.what());
            return 3;
        }
    }
    Test test;
    return QTest::qExec(&test, argc, argv);
}

// Before the application object exists: the offscreen platform gets one
// screen of the given size at 96 DPI (its own default is 800 x 600, smaller
// than the main window), written to a configuration file that lives as long
// as the test.
inline void useOffscreenScreen(int width, int height)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.startsWith("offscreen"))
        return;
    static QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/screen.json");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QStringLiteral(R"({"screens": [{"name": "torvi", "x": 0, "y": 0, "width": %1, "height": %2,
                                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                   .arg(width)
                   .arg(height)
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + path.toLocal8Bit());
}
