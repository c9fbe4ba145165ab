/*
 * Builds the Debian package once in initTestCase and unpacks it, then checks its declared
 * dependencies, the unpacked program and its installed files. Every external tool goes through
 * run, which returns an empty result on any failure or timeout, so a QVERIFY on a non-empty result
 * catches a tool that failed. The later slots read m_deb and m_root, so they rely on initTestCase
 * having succeeded.
 */
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The Debian package as a workstation receives it: built by CPack from the
// build folder, unpacked into a temporary root with dpkg-deb, the program
// run from there, its desktop entry validated, its icon and manual page in
// place, and its dependencies naming the libraries it links.
class TstPackage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void packageDeclaresItsDependencies();
    void installedProgramRuns();
    void desktopEntryIconAndManual();

private:
    // Runs a program; fails the test when it does not end with code 0.
    QByteArray run(const QString &program, const QStringList &arguments, const QString &directory = {});

    // Holds the CPack output and the unpack root. Both are removed together with the test object.
    QTemporaryDir m_work;
    QString m_deb;
    QString m_root;
};

QByteArray TstPackage::run(const QString &program, const QStringList &arguments, const QString &directory)
{
    QProcess process;
    if (!directory.isEmpty())
        process.setWorkingDirectory(directory);
    // Merged channels put the tool's error output into the failure report.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Allows up to 240 seconds, because building the package from the build folder runs inside
    // this call.
    if (!process.waitForFinished(240000)) {
        qWarning() << program << arguments << "did not end";
        return {};
    }
    const QByteArray output = process.readAll();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning().noquote() << program << arguments.join(QLatin1Char(' ')) << "failed:\n"
                             << QString::fromLocal8Bit(output);
        return QByteArray();
    }
    // A successful run with no output returns a single blank. Callers can then treat an empty
    // result as failure only.
    return output.isEmpty() ? QByteArray(" ") : output;
}

void TstPackage::initTestCase()
{
    QVERIFY(m_work.isValid());
    const QString out = m_work.filePath(QStringLiteral("paquete"));
    // TORVI_BUILD_DIR is a compile-time macro naming the folder cpack runs in. -B sends the
    // package into the temporary folder.
    QVERIFY(!run(QStringLiteral("cpack"), {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), out},
                 QStringLiteral(TORVI_BUILD_DIR))
                 .isEmpty());
    const QStringList debs = QDir(out).entryList({QStringLiteral("torvi_*.deb")}, QDir::Files);
    // Exactly one package must match, so m_deb names a single file.
    QCOMPARE(debs.size(), 1);
    m_deb = QDir(out).filePath(debs.first());
    // The file name must begin with the version the test was compiled with.
    QVERIFY2(debs.first().startsWith(QStringLiteral("torvi_" TORVI_VERSION)), qPrintable(debs.first()));

    m_root = m_work.filePath(QStringLiteral("raiz"));
    QVERIFY(QDir().mkpath(m_root));
    // dpkg-deb -x unpacks the files without installing them, so the later slots inspect m_root
    // instead of the system.
    QVERIFY(!run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_deb, m_root}).isEmpty());
}

void TstPackage::packageDeclaresItsDependencies()
{
    const QString depends = QString::fromUtf8(
        run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QStringLiteral("Depends")}));
    // Substring matching lets versioned entries in the Depends field still pass.
    for (const char *package : {"libqt6widgets6", "libsqlcipher0", "libzint", "qt6-qpa-plugins"})
        QVERIFY2(depends.contains(QLatin1String(package)), qPrintable(package + QStringLiteral(" in ") + depends));
}

void TstPackage::installedProgramRuns()
{
    const QString program = m_root + QStringLiteral("/usr/bin/torvi");
    QVERIFY(QFileInfo(program).isExecutable());
    const QByteArray version = run(program, {QStringLiteral("--version")});
    // trimmed drops the line feed after the version text.
    QCOMPARE(version.trimmed(), QByteArray("torvi " TORVI_VERSION));
    const QByteArray help = run(program, {QStringLiteral("--ayuda")});
    QVERIFY(help.contains("--crear-base"));
}

void TstPackage::desktopEntryIconAndManual()
{
    const QString desktop = m_root + QStringLiteral("/usr/share/applications/torvi.desktop");
    QVERIFY(QFileInfo::exists(desktop));
    // desktop-file-validate prints nothing for a valid entry, so any non-blank output fails the
    // check.
    QVERIFY(!run(QStringLiteral("desktop-file-validate"), {desktop}).trimmed().size());
    QFile entry(desktop);
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QByteArray text = entry.readAll();
    QVERIFY(text.contains("\nExec=torvi\n"));
    QVERIFY(text.contains("\nIcon=torvi\n"));
    // %1 appears twice, so a size of 48 checks the 48x48 folder.
    for (int size : {16, 32, 48, 256})
        QVERIFY(QFileInfo::exists(m_root + QStringLiteral("/usr/share/icons/hicolor/%1x%1/apps/torvi.png").arg(size)));
    QVERIFY(QFileInfo::exists(m_root + QStringLiteral("/usr/share/man/man1/torvi.1.gz")));
}

// No widgets are needed here, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TstPackage)
#include "tst_package.moc"
