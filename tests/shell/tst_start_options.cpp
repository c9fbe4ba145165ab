/*
 * Tests how shell::parseCommandLine turns an argument list into StartOptions, and how helper
 * functions pick the database folder, the server and whether a display exists. Each parse call
 * gets the program name first and then the row's arguments. The returned options carry the parsed
 * values plus an error string, which is non-empty when the line is rejected. Error rows stop after
 * checking the error, so their other columns are never compared. TORVI_BASES and TORVI_CONEXION
 * are shared process state: some tests set them, and cleanup clears them so later rows start
 * without them.
 */
#include "shell/start_options.h"

#include <QTest>

class TstStartOptions : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function, once per data row for data-driven ones, so a
    // variable set by one row cannot change the choice made in the next.
    void cleanup()
    {
        qunsetenv("TORVI_BASES");
        qunsetenv("TORVI_CONEXION");
    }

    void parse_data();
    void parse();
    void helpAndVersion_data();
    void helpAndVersion();
    void databaseFolderChoice();
    void serverChoiceAndItsCommands_data();
    void serverChoiceAndItsCommands();
    void displayCheck();
};

void TstStartOptions::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("bases");
    QTest::addColumn<QString>("impresora");
    QTest::addColumn<QString>("cinta");
    QTest::addColumn<QString>("crearBase");
    QTest::addColumn<bool>("demo");
    QTest::addColumn<bool>("error");

    QTest::newRow("nothing") << QStringList{} << "" << "" << "" << "" << false << false;
    QTest::newRow("all run options")
        << QStringList{"--bases", "/srv/Torvi Bases", "--impresora", "registro", "--cinta", "c.txt"}
        << "/srv/Torvi Bases" << "registro" << "c.txt" << "" << false << false;
    QTest::newRow("name=value") << QStringList{"--bases=//SERVIDOR/Torvi/Bases", "--impresora=emulador"}
                                << "//SERVIDOR/Torvi/Bases" << "emulador" << "" << "" << false << false;
    QTest::newRow("create with demo") << QStringList{"--crear-base", "/tmp/b", "--demo"} << "" << "" << ""
                                      << "/tmp/b" << true << false;
    // Toolkit options such as -platform with its value are accepted and left out of the result;
    // only --bases reaches the options.
    QTest::newRow("toolkit options pass") << QStringList{"-platform", "offscreen", "--bases", "b"} << "b" << ""
                                          << "" << "" << false << false;
    QTest::newRow("missing value") << QStringList{"--bases"} << "" << "" << "" << "" << false << true;
    // A value that starts with -- is taken as another option, so --bases lacks its value and the
    // line fails.
    QTest::newRow("option as value") << QStringList{"--bases", "--demo"} << "" << "" << "" << "" << true << true;
    // An empty value after = is rejected just like a missing one.
    QTest::newRow("empty value") << QStringList{"--bases="} << "" << "" << "" << "" << false << true;
    QTest::newRow("unknown option") << QStringList{"--base", "x"} << "" << "" << "" << "" << false << true;
    // A bare word with no option before it is rejected.
    QTest::newRow("stray argument") << QStringList{"Bases"} << "" << "" << "" << "" << false << true;
    // --demo is a flag, so giving it a value with = is an error even when the rest of the line is
    // valid.
    QTest::newRow("flag with a value") << QStringList{"--crear-base", "/tmp/b", "--demo=si"} << "" << "" << ""
                                       << "" << false << true;
    // Single-dash toolkit flags, with or without =value, are skipped, while the program's own
    // name=value form still parses.
    QTest::newRow("toolkit flag and option=value")
        << QStringList{"-reverse", "-style=Fusion", "--cinta=c.txt"} << "" << "" << "c.txt" << "" << false << false;
    // --demo on its own is rejected; the create-with-demo row shows it accepted together with
    // --crear-base.
    QTest::newRow("demo alone") << QStringList{"--demo"} << "" << "" << "" << "" << true << true;
}

void TstStartOptions::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, bases);
    QFETCH(QString, impresora);
    QFETCH(QString, cinta);
    QFETCH(QString, crearBase);
    QFETCH(bool, demo);
    QFETCH(bool, error);

    // The list starts with a program name as argv does, so the parser sees the row's arguments
    // from the second entry on.
    const auto options = shell::parseCommandLine(QStringList{QStringLiteral("torvi")} + arguments);
    // An error is signalled only through a non-empty message, so comparing its emptiness with the
    // column checks both accepted and rejected lines.
    QCOMPARE(!options.error.isEmpty(), error);
    if (error)
        return;
    QCOMPARE(options.bases, bases);
    QCOMPARE(options.impresora, impresora);
    QCOMPARE(options.cinta, cinta);
    QCOMPARE(options.crearBase, crearBase);
    QCOMPARE(options.demo, demo);
}

void TstStartOptions::helpAndVersion_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("help");
    QTest::addColumn<bool>("version");
    QTest::newRow("--ayuda") << QStringList{"--ayuda"} << true << false;
    QTest::newRow("--help") << QStringList{"--help"} << true << false;
    QTest::newRow("-h") << QStringList{"-h"} << true << false;
    QTest::newRow("--version") << QStringList{"--version"} << false << true;
    // -v works as a short form of --version and does not conflict with --bases.
    QTest::newRow("-v with a folder") << QStringList{"--bases", "b", "-v"} << false << true;
    QTest::newRow("neither") << QStringList{"--bases", "b"} << false << false;
}

void TstStartOptions::helpAndVersion()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, help);
    QFETCH(bool, version);
    const auto options = shell::parseCommandLine(QStringList{QStringLiteral("torvi")} + arguments);
    // Every row here is a valid line; if parsing fails, the error text is printed.
    QVERIFY2(options.error.isEmpty(), qPrintable(options.error));
    QCOMPARE(options.help, help);
    QCOMPARE(options.version, version);

    // The help names every option and every environment variable the
    // program reads; the version line names the program.
    const QString usage = shell::usageText();
    // Each word must appear in the usage text, and the failing word is reported as the message.
    for (const char *word : {"--bases", "--impresora", "--cinta", "--crear-base", "--demo", "--ayuda", "--version",
                             "--servidor", "--migrar", "--exportar", "--reemplazar", "TORVI_CONEXION",
                             "TORVI_BASES", "TORVI_SERVIDOR", "TORVI_IMPRESORA", "TORVI_CINTA",
                             "TORVI_IMPRESORA_RECHAZA", "TORVI_CALCULADORA"})
        QVERIFY2(usage.contains(QLatin1String(word)), word);
    QVERIFY(shell::versionText().startsWith(QStringLiteral("torvi ")));
}

void TstStartOptions::databaseFolderChoice()
{
    shell::StartOptions options;
    // With no option and no TORVI_BASES the default folder is chosen; this needs cleanup to have
    // removed any variable left by earlier tests.
    QCOMPARE(shell::chosenDatabaseFolder(options), shell::defaultDatabaseFolder());
    // Precedence traced: TORVI_BASES overrides the default, then a --bases value overrides
    // TORVI_BASES while the variable is still set.
    qputenv("TORVI_BASES", "/desde/entorno");
    QCOMPARE(shell::chosenDatabaseFolder(options), QStringLiteral("/desde/entorno"));
    options.bases = QStringLiteral("/desde/linea");
    QCOMPARE(shell::chosenDatabaseFolder(options), QStringLiteral("/desde/linea"));
}

void TstStartOptions::serverChoiceAndItsCommands_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("environment");  // TORVI_CONEXION
    QTest::addColumn<QString>("server");       // chosenServer
    QTest::addColumn<bool>("createOnServer");
    QTest::addColumn<QString>("migrate");
    QTest::addColumn<QString>("exportTo");
    QTest::addColumn<bool>("error");
    const QString conn = QStringLiteral("host=srv dbname=torvi user=caja1");
    // An empty server column means no server is chosen and the folder is used.
    QTest::newRow("folder by default") << QStringList{} << "" << "" << false << "" << "" << false;
    QTest::newRow("server on the line") << QStringList{"--servidor", conn} << "" << conn << false << "" << "" << false;
    QTest::newRow("server from the environment") << QStringList{} << conn << conn << false << "" << "" << false;
    // Giving --bases makes chosenServer ignore TORVI_CONEXION and return empty.
    QTest::newRow("--bases sets the environment aside")
        << QStringList{"--bases", "b"} << conn << "" << false << "" << "" << false;
    QTest::newRow("line before environment")
        << QStringList{"--servidor=postgresql://caja2@srv/torvi"} << conn << "postgresql://caja2@srv/torvi" << false
        << "" << "" << false;
    // A folder and a server on the same line conflict.
    QTest::newRow("both folder and server") << QStringList{"--bases", "b", "--servidor", conn} << "" << conn << false
                                            << "" << "" << true;
    QTest::newRow("create on the server") << QStringList{"--servidor", conn, "--crear-base", "--demo"} << "" << conn
                                          << true << "" << "" << false;
    // With a server, --crear-base takes no folder value, even as the last argument, and sets
    // crearEnServidor instead of crearBase.
    QTest::newRow("create last on the line") << QStringList{"--servidor", conn, "--crear-base"} << "" << conn << true
                                             << "" << "" << false;
    // Without a server and without a folder value, --crear-base fails.
    QTest::newRow("create without a server") << QStringList{"--crear-base"} << "" << "" << true << "" << "" << true;
    // --migrar names the source folder and here takes its server from TORVI_CONEXION; --reemplazar
    // is accepted alongside it.
    QTest::newRow("migrate") << QStringList{"--migrar", "/bases", "--reemplazar"} << conn << conn << false << "/bases"
                             << "" << false;
    QTest::newRow("export") << QStringList{"--servidor", conn, "--exportar", "/copia"} << "" << conn << false << ""
                            << "/copia" << false;
    // Migration and export both need a server; migrating with none, doing both at once, or using
    // --reemplazar without --migrar is rejected.
    QTest::newRow("migrate without a server") << QStringList{"--migrar", "/bases"} << "" << "" << false << "/bases" << ""
                                              << true;
    QTest::newRow("migrate and export") << QStringList{"--servidor", conn, "--migrar", "a", "--exportar", "b"} << ""
                                        << conn << false << "a" << "b" << true;
    QTest::newRow("replace alone") << QStringList{"--servidor", conn, "--reemplazar"} << "" << conn << false << ""
                                   << "" << true;
}

void TstStartOptions::serverChoiceAndItsCommands()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, environment);
    QFETCH(QString, server);
    QFETCH(bool, createOnServer);
    QFETCH(QString, migrate);
    QFETCH(QString, exportTo);
    QFETCH(bool, error);
    // The variable is set only for rows that give one, and cleanup removes it afterwards.
    if (!environment.isEmpty())
        qputenv("TORVI_CONEXION", environment.toUtf8());
    const shell::StartOptions options = shell::parseCommandLine(QStringList{QStringLiteral("torvi")} + arguments);
    // Passes when the presence of a parse error matches the row; the message shows the parser's
    // error text.
    QVERIFY2(options.error.isEmpty() != error, qPrintable(options.error));
    if (error)
        return;
    // chosenServer is consulted only after a successful parse and combines the line with
    // TORVI_CONEXION.
    QCOMPARE(shell::chosenServer(options), server);
    QCOMPARE(options.crearEnServidor, createOnServer);
    QCOMPARE(options.migrar, migrate);
    QCOMPARE(options.exportar, exportTo);
}

void TstStartOptions::displayCheck()
{
#if defined(Q_OS_LINUX)
    // The current values are saved so the test can clear all three variables and then put them
    // back exactly as they were.
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("QT_QPA_PLATFORM");
    shell::StartOptions options;
    // With no display variable and no toolkit platform, no display is reported.
    const bool none = shell::displayAvailable(options);
    // toolkitPlatform set on the options counts as a display even with the variables cleared.
    options.toolkitPlatform = true;
    const bool withPlatform = shell::displayAvailable(options);
    qputenv("DISPLAY", ":99");
    const bool withDisplay = shell::displayAvailable(shell::StartOptions{});
    // Restoring happens before the checks because a failing QVERIFY returns at once and would
    // otherwise leave the variables altered for later tests.
    for (const auto &[name, value] : {std::pair{"DISPLAY", display}, std::pair{"WAYLAND_DISPLAY", wayland},
                                      std::pair{"QT_QPA_PLATFORM", platform}}) {
        // qgetenv gives a null array for an unset variable, so null means unset it again, while a
        // set but empty value is put back as empty.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QVERIFY(!none);
    QVERIFY(withPlatform);
    QVERIFY(withDisplay);
    // The no-display message suggests running the program, by the given name, under xvfb-run -a.
    QVERIFY(shell::noDisplayText(QStringLiteral("torvi")).contains(QStringLiteral("xvfb-run -a torvi")));
#else
    // Off Linux, default options always count as having a display.
    QVERIFY(shell::displayAvailable(shell::StartOptions{}));
#endif
}

// A QCoreApplication is enough because these tests create no widgets.
QTEST_GUILESS_MAIN(TstStartOptions)
#include "tst_start_options.moc"
