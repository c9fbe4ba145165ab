/*
 * Entry point of the program. It parses the command line, then either runs an administrator's
 * command without a window or starts the graphical program. The commands are version, help,
 * creating the database files in a folder or on a server, copying a shop between a folder and a
 * server, and backup. Each command builds only a QCoreApplication and returns its exit code: 0
 * when done, 1 on failure, 2 for a bad command line. The graphical path first sets the style,
 * icon, style sheet and message service, then prepares the fiscal device if asked. It checks the
 * chosen server or database folder, makes it current and runs the program.
 */
#include "common/services.h"
#include "common/ui/application.h"
#include "common/ui/forms.h"
#include "common/ui/message_box.h"
#include "sales/fiscal_backend.h"
#include "shell/app_icon.h"
#include "shell/start_options.h"
#include "shell/startup.h"
#include "store/database_folder.h"
#include "store/shop_copy.h"
#include "utilities/backup.h"
#include "utilities/demo_data.h"

#include <QDir>
#include <QFileInfo>
#include <QStyleFactory>
#include <QTextStream>
#include <cstdio>

namespace {

QStringList argumentList(int argc, char **argv)
{
    QStringList arguments;
    // Each argument is decoded from the local 8-bit encoding, the same way for paths and options.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// The administrator's command --crear-base: creates the folder's files
// (and, with demo, fills them with sample data). Reports on the standard
// output, or the failure on the error stream; returns the exit code.
int createDatabaseFolder(const QString &path, bool demo)
{
    // Demo data is written only after the files were created; any std::exception from either step
    // ends as a line on stderr and exit code 1.
    try {
        store::DatabaseFolder::create(path);
        if (demo)
            demo::fillDemo(path);
    } catch (const std::exception &e) {
        QTextStream(stderr) << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << (demo ? QStringLiteral("Bases de datos creadas, con datos de demostración, en «%1».")
                                 : QStringLiteral("Bases de datos creadas en «%1»."))
                                   .arg(QDir::toNativeSeparators(path))
                        << Qt::endl;
    return 0;
}

// --crear-base on a database server: the shop's files as schemas of the
// server's database (and, with demo, sample data).
int createOnServer(const QString &connection, bool demo)
{
    // Built before the try so that the success line can name the server through describe().
    const store::DatabaseFolder server = store::DatabaseFolder::onServer(connection);
    try {
        store::DatabaseFolder::createOnServer(connection);
        if (demo)
            demo::fillDemo(server);
    } catch (const std::exception &e) {
        QTextStream(stderr) << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << (demo ? QStringLiteral("Bases de datos creadas, con datos de demostración, en %1.")
                                 : QStringLiteral("Bases de datos creadas en %1."))
                                   .arg(server.describe())
                        << Qt::endl;
    return 0;
}

// --migrar and --exportar: every table copied, each one's records counted
// on both sides; one line per table on the standard output.
int copyShopCommand(const store::DatabaseFolder &from, const store::DatabaseFolder &to, bool replace)
{
    QTextStream out(stdout);
    try {
        long long total = 0;
        // The callback runs once per copied table; total adds up their records for the closing
        // summary line.
        store::copyShop(from, to, replace, [&](const store::TableCopied &t) {
            out << QStringLiteral("%1 %2: %3 registros copiados y verificados.")
                       .arg(t.fileName, t.table)
                       .arg(t.records)
                << Qt::endl;
            total += t.records;
        });
        out << QStringLiteral("Copia terminada: %1 registros.\n  Origen: %2.\n  Destino: %3.")
                   .arg(total)
                   .arg(from.describe(), to.describe())
            << Qt::endl;
    } catch (const std::exception &e) {
        QTextStream(stderr) << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    }
    return 0;
}

// Tells the operator on the error stream and in a critical message box.
void refuse(const QString &text)
{
    QTextStream(stderr) << text << Qt::endl;
    services::critical(QStringLiteral("Error"), text);
}

} // namespace

int main(int argc, char **argv)
{
    const QStringList arguments = argumentList(argc, argv);
    const QString program = QFileInfo(arguments.value(0, QStringLiteral("torvi"))).fileName();
    const shell::StartOptions options = shell::parseCommandLine(arguments);
    shell::useStartingConsole();

    // The order of these tests decides precedence: version beats help, help beats a parse error,
    // and each command below wins over the ones after it.
    if (options.version) {
        QTextStream(stdout) << shell::versionText();
        return 0;
    }
    if (options.help) {
        QTextStream(stdout) << shell::usageText();
        return 0;
    }
    if (!options.error.isEmpty()) {
        QTextStream(stderr) << options.error << "\n\n" << shell::usageText();
        return 2;
    }
    if (!options.crearBase.isEmpty()) {
        // A core application is enough for command-line work, which needs no display.
        QCoreApplication app(argc, argv);
        return createDatabaseFolder(options.crearBase, options.demo);
    }
    if (options.crearEnServidor) {
        QCoreApplication app(argc, argv);
        return createOnServer(shell::chosenServer(options), options.demo);
    }
    if (!options.migrar.isEmpty() || !options.exportar.isEmpty()) {
        QCoreApplication app(argc, argv);
        const auto server = store::DatabaseFolder::onServer(shell::chosenServer(options));
        // --migrar copies from the named folder onto the server; otherwise --exportar copies from
        // the server into the named folder; --reemplazar is passed on for both.
        if (!options.migrar.isEmpty())
            return copyShopCommand(store::DatabaseFolder(options.migrar), server, options.reemplazar);
        return copyShopCommand(server, store::DatabaseFolder(options.exportar), options.reemplazar);
    }
    if (options.backup) {
        QCoreApplication app(argc, argv);
        QTextStream out(stdout);
        QTextStream err(stderr);
        return backup::runCommandLine(options.backupSource, options.backupTarget, options.keepDays,
                                      services::today(), out, err);
    }
    if (!shell::displayAvailable(options)) {
        // The command to type again under a virtual display, as it was given.
        QStringList command = arguments;
        // Only the program path is made absolute and native; the other arguments stay as typed, so
        // the line can be pasted again.
        if (!command.isEmpty())
            command[0] = QDir::toNativeSeparators(QFileInfo(command[0]).absoluteFilePath());
        QTextStream(stderr) << shell::noDisplayText(command.join(QLatin1Char(' ')));
        return 1;
    }

    ui::Application app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Torvi"));
    QCoreApplication::setApplicationName(QStringLiteral("Torvi"));
    // The Fusion style under the application's style sheet looks the same
    // on every platform.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setWindowIcon(shell::applicationIcon());
    // The style sheet and the message service are installed before any check below, because
    // refuse() shows a critical message box.
    ui::applyStyleSheet();
    ui::installDefaultServices();

    if (!options.impresora.isEmpty() || !options.cinta.isEmpty()) {
        QString error;
        // A failure that gives no reason still gets a generic message; the exit code is 2, as for
        // a bad command line.
        if (!sales::configureFiscalDevice(options.impresora, options.cinta, &error)) {
            refuse(error.isEmpty() ? QStringLiteral("No se pudo preparar la impresora fiscal.") : error);
            return 2;
        }
    }

    const QString server = shell::chosenServer(options);
    // A chosen server takes precedence: the database folder is only looked at when no server is
    // chosen.
    if (!server.isEmpty()) {
        const auto shop = store::DatabaseFolder::onServer(server);
        // check() lists the problems found; any one of them stops start-up with code 1 before a
        // window opens, each shown as a "- " item.
        const QStringList problems = shop.check();
        if (!problems.isEmpty()) {
            refuse(QStringLiteral("Las bases de datos en %1 no se pueden usar:\n\n- %2\n\n"
                                  "Indique la conexión con --servidor <conexion> o con la variable TORVI_CONEXION.")
                       .arg(shop.describe(), problems.join(QStringLiteral("\n- "))));
            return 1;
        }
        // The shop becomes current only after its check passed, so runProgram never starts on an
        // unusable database.
        store::DatabaseFolder::setCurrent(shop);
        return shell::runProgram();
    }
    const QString folder = shell::chosenDatabaseFolder(options);
    const QStringList problems = store::DatabaseFolder(folder).check();
    if (!problems.isEmpty()) {
        refuse(QStringLiteral("La carpeta de bases de datos «%1» no se puede usar:\n\n- %2\n\n"
                              "Indique la carpeta con --bases <carpeta> o con la variable TORVI_BASES.")
                   .arg(QDir::toNativeSeparators(folder), problems.join(QStringLiteral("\n- "))));
        return 1;
    }
    // Same rule for a folder: made current only after check() found nothing.
    store::DatabaseFolder::setCurrent(folder);

    return shell::runProgram();
}
