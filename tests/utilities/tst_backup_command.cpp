/*
 * Tests the nightly backup as started from the command line. Each options row is fed to
 * parseCommandLine after a program name. It must either give an error text, or set the backup
 * flag, source, target and days kept, with the usage text naming both options. The last test runs
 * the built program as a child process with the display variables removed. It runs once on a sound
 * folder, once with a spoilt database file and once with the target missing, and checks exit codes
 * and output.
 */
#include "backup_fixture.h"
#include "shell/start_options.h"
#include "test_support.h"

#include <QProcess>
#include <QtTest>

// The nightly backup from the command line: its options, and the program
// run with them.
class TstBackupCommand : public QObject {
    Q_OBJECT

private slots:
    void options_data();
    void options();
    void theProgramBacksUpAndSaysHowItWent();
};

void TstBackupCommand::options_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("keep");
    QTest::addColumn<bool>("error");

    // Backslash paths pass through unchanged, and without --conservar keepDays is 0.
    QTest::newRow("source and target") << QStringList{"--backup", "C:\\Torvi\\Bases", "F:\\Torvi\\Bases"}
                                       << "C:\\Torvi\\Bases" << "F:\\Torvi\\Bases" << 0 << false;
    QTest::newRow("keeping seven days") << QStringList{"--backup", "/srv/Bases", "/copias", "--conservar", "7"}
                                        << "/srv/Bases" << "/copias" << 7 << false;
    // Options may come in any order and in name=value form.
    QTest::newRow("keep first, name=value") << QStringList{"--conservar=3", "--backup=/srv/Bases", "/copias"}
                                            << "/srv/Bases" << "/copias" << 3 << false;
    QTest::newRow("target missing") << QStringList{"--backup", "/srv/Bases"} << "" << "" << 0 << true;
    // An option in the target's place is not taken as the target.
    QTest::newRow("an option for a target") << QStringList{"--backup", "/srv/Bases", "--conservar", "2"} << ""
                                            << "" << 0 << true;
    QTest::newRow("keep without backup") << QStringList{"--conservar", "2"} << "" << "" << 0 << true;
    // Days kept must be a positive number: zero and a word are both errors.
    QTest::newRow("keep zero days") << QStringList{"--backup", "a", "b", "--conservar", "0"} << "" << "" << 0 << true;
    QTest::newRow("keep a word") << QStringList{"--backup", "a", "b", "--conservar", "siete"} << "" << "" << 0
                                 << true;
    // The backup does not combine with --crear-base.
    QTest::newRow("with --crear-base") << QStringList{"--backup", "a", "b", "--crear-base", "c"} << "" << "" << 0
                                       << true;
}

void TstBackupCommand::options()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(int, keep);
    QFETCH(bool, error);
    // The first element takes the place of the program name, as in argv.
    const auto options = shell::parseCommandLine(QStringList{QStringLiteral("torvi")} + arguments);
    QCOMPARE(!options.error.isEmpty(), error);
    if (error)
        return;
    QVERIFY(options.backup);
    QCOMPARE(options.backupSource, source);
    QCOMPARE(options.backupTarget, target);
    QCOMPARE(options.keepDays, keep);
    QVERIFY(shell::usageText().contains(QStringLiteral("--backup <origen> <destino>")));
    QVERIFY(shell::usageText().contains(QStringLiteral("--conservar N")));
}

void TstBackupCommand::theProgramBacksUpAndSaysHowItWent()
{
#ifdef TORVI_PROGRAM
    TempDatabaseFolder shop;
    const QString root = shop.dir.filePath(QStringLiteral("Copias"));
    QDir().mkpath(root);
    // No display is needed.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With no display settings, the run can only pass if the backup works without a window.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));

    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TORVI_PROGRAM), {QStringLiteral("--backup"), shop.path, root});
    QVERIFY(program.waitForFinished(120000));
    const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(out.contains(QStringLiteral("Done")), qPrintable(out));
    QVERIFY(out.contains(QStringLiteral("Articulos.mdb")));
    const QDir days(root);
    // Exactly one day folder is made, and it passes the database check.
    QCOMPARE(days.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
    QCOMPARE(store::DatabaseFolder(days.filePath(days.entryList(QDir::Dirs | QDir::NoDotAndDotDot).first())).check(),
             QStringList());

    // A failure ends with a code other than 0 and names the file.
    backup_test::writeFile(shop.path + QStringLiteral("/Clientes.mdb"), "dañado");
    program.start(QStringLiteral(TORVI_PROGRAM), {QStringLiteral("--backup"), shop.path, root});
    QVERIFY(program.waitForFinished(120000));
    // Exit code 1 means a copy or check failed, and 2, below, means the command line was
    // malformed.
    QCOMPARE(program.exitCode(), 1);
    QVERIFY(QString::fromLocal8Bit(program.readAllStandardError()).contains(QStringLiteral("Clientes.mdb")));

    // A malformed command line.
    program.start(QStringLiteral(TORVI_PROGRAM), {QStringLiteral("--backup"), shop.path});
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitCode(), 2);
#else
    QSKIP("the program is not built");
#endif
}

QTEST_GUILESS_MAIN(TstBackupCommand)
#include "tst_backup_command.moc"
