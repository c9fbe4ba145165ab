/*
 * Turns the program's arguments into StartOptions and words every problem in Spanish, keeping only
 * the first. parseCommandLine works in passes. It removes a bare "--crear-base" and notes it as
 * creation on the server, pre-scans the arguments for the errors QCommandLineParser would report
 * in English, then parses with both the program's options and the Qt toolkit's so that toolkit
 * options pass through. Last, it reads the values and rejects combinations that do not go
 * together. The remaining functions give the help and version text and choose between the server
 * connection and the database folder, in priority order: options first, then environment
 * variables, then the platform default.
 */
#include "start_options.h"

#include <QCommandLineParser>
#include <QDir>
#include <optional>

namespace shell {

namespace {

// The program's own options: names, and whether a value follows.
struct OptionSpec {
    // Every name an option answers to. The last one is the name the error messages print, as
    // "--ayuda" for the help option.
    QStringList names;
    // Whether a value follows the option, written either as "--name=value" or as the next
    // argument.
    bool takesValue;
};

// The same table registers the options with the parser and drives the pre-scan, so both always
// agree on names and values.
const QList<OptionSpec> &programOptions()
{
    // A function-local static: built once, on the first call.
    static const QList<OptionSpec> specs = {
        {{QStringLiteral("bases")}, true},
        {{QStringLiteral("impresora")}, true},
        {{QStringLiteral("cinta")}, true},
        {{QStringLiteral("servidor")}, true},
        {{QStringLiteral("crear-base")}, true},
        {{QStringLiteral("demo")}, false},
        {{QStringLiteral("migrar")}, true},
        {{QStringLiteral("exportar")}, true},
        {{QStringLiteral("reemplazar")}, false},
        {{QStringLiteral("backup")}, true},
        {{QStringLiteral("conservar")}, true},
        {{QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("ayuda")}, false},
        {{QStringLiteral("v"), QStringLiteral("version")}, false},
    };
    return specs;
}

// Options of the Qt toolkit, written with a single dash ("-platform
// offscreen"): the toolkit reads them, the program only steps over them.
const QStringList &toolkitOptionsWithValue()
{
    // For these, the pre-scan steps over the value as well, so that a value starting with "-" is
    // not read as an option.
    static const QStringList names = {
        QStringLiteral("platform"), QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
        QStringLiteral("plugin"),   QStringLiteral("style"),              QStringLiteral("stylesheet"),
        QStringLiteral("session"),  QStringLiteral("display"),            QStringLiteral("geometry"),
        QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowtitle"), QStringLiteral("qwindowicon"),
        QStringLiteral("screen"),   QStringLiteral("title"),              QStringLiteral("name"),
    };
    return names;
}

// Toolkit options with no value: accepted, and otherwise ignored by the program.
const QStringList &toolkitFlags()
{
    static const QStringList names = {QStringLiteral("reverse"), QStringLiteral("nograb"),
                                      QStringLiteral("dograb"), QStringLiteral("sync"),
                                      QStringLiteral("widgetcount")};
    return names;
}

// Searches every name of every option. The pointer stays valid because it points into the static
// table; nullptr means the name is not a program option.
const OptionSpec *specNamed(const QString &name)
{
    for (const OptionSpec &spec : programOptions())
        if (spec.names.contains(name))
            return &spec;
    return nullptr;
}

// "--name=value" or "--name" split into the name and, when given, the value.
std::pair<QString, std::optional<QString>> splitOption(const QString &argument)
{
    // Strips "--" or a single "-", so "-platform" gives "platform".
    QString body = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    // "--bases=C:\b" gives name "bases" and value "C:\b". "--bases=" gives a present but empty
    // value, which the pre-scan rejects. Because eq must be above zero, "--=x" keeps "=x" as the
    // name, which is unknown.
    if (const qsizetype eq = body.indexOf(QLatin1Char('=')); eq > 0)
        return {body.left(eq), body.mid(eq + 1)};
    return {body, std::nullopt};
}

} // namespace

// `given` includes the program name at index 0: the loops below start at 1 and parser.parse()
// expects it there.
StartOptions parseCommandLine(const QStringList &given)
{
    StartOptions options;
    // "--crear-base" with no folder after it (the last argument, or another
    // option next) creates the files on the server.
    QStringList arguments;
    // Given "torvi --servidor s --crear-base --demo", the "--crear-base" is dropped and
    // crearEnServidor set. Given "--crear-base C:/b", it stays and takes C:/b as its folder. Only
    // the exact word counts; "--crear-base=" is left to the parser.
    for (qsizetype i = 0; i < given.size(); ++i) {
        if (i > 0 && given.at(i) == QLatin1String("--crear-base")
            && (i + 1 >= given.size() || given.at(i + 1).startsWith(QLatin1String("--")))) {
            options.crearEnServidor = true;
            continue;
        }
        arguments << given.at(i);
    }
    // Later checks still run, but they cannot replace the first message.
    const auto fail = [&options](const QString &text) {
        if (options.error.isEmpty())
            options.error = text;
    };

    QCommandLineParser parser;
    // "-platform" is one word, as the toolkit writes its options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Each option is registered under all of its names, so isSet() and value() answer to any of
    // them.
    for (const OptionSpec &spec : programOptions())
        parser.addOption(spec.takesValue ? QCommandLineOption(spec.names, {}, QStringLiteral("valor"))
                                         : QCommandLineOption(spec.names));
    for (const QString &name : toolkitOptionsWithValue())
        parser.addOption(QCommandLineOption(name, {}, QStringLiteral("valor")));
    for (const QString &name : toolkitFlags())
        parser.addOption(QCommandLineOption(name));

    // What the parser would word in English is checked here first, and said
    // in Spanish: a flag given a value, an option without its value (or with
    // another option where the value goes), an empty value, an unknown name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // Plain words and a lone "-" are skipped here and reach positionalArguments() later.
        if (!argument.startsWith(QLatin1Char('-')) || argument.size() < 2)
            continue;
        const auto [name, value] = splitOption(argument);
        // "-platform offscreen" skips "offscreen"; "-platform=offscreen" skips nothing extra.
        if (toolkitOptionsWithValue().contains(name)) {
            if (!value)
                ++i;
            continue;
        }
        const OptionSpec *spec = specNamed(name);
        // Unknown to the program and not a toolkit flag: the message quotes only the part before
        // "=", so "--foo=1" is shown as "--foo".
        if (!spec) {
            if (!toolkitFlags().contains(name))
                fail(QStringLiteral("Opción desconocida: «%1».").arg(argument.section(QLatin1Char('='), 0, 0)));
            continue;
        }
        // The canonical spelling, so "-h=1" is reported as "--ayuda".
        const QString written = QStringLiteral("--") + spec->names.last();
        if (!spec->takesValue) {
            if (value)
                fail(QStringLiteral("La opción %1 no lleva valor.").arg(written));
            continue;
        }
        if (!value) {
            // The next argument is missing, or starts with "--": "--bases --demo" gives "Falta el
            // valor de la opción --bases.". A next argument with a single dash is taken as the
            // value.
            if (i + 1 >= arguments.size() || arguments.at(i + 1).startsWith(QLatin1String("--"))) {
                fail(QStringLiteral("Falta el valor de la opción %1.").arg(written));
                continue;
            }
            // Consumes the value so the loop does not examine it as an argument.
            ++i;
            // A blank value such as "   " is refused, as an empty "--x=" is below.
            if (arguments.at(i).trimmed().isEmpty())
                fail(QStringLiteral("La opción %1 necesita un valor.").arg(written));
        } else if (value->trimmed().isEmpty()) {
            fail(QStringLiteral("La opción %1 necesita un valor.").arg(written));
        }
    }
    // Returning here means the parser's English text is never shown for these errors.
    if (!options.error.isEmpty())
        return options;

    // Anything the pre-scan let through that the parser still refuses ends up here, with the
    // arguments after the program name echoed.
    if (!parser.parse(arguments)) {
        fail(QStringLiteral("La línea de órdenes no se entiende: %1").arg(arguments.mid(1).join(QLatin1Char(' '))));
        return options;
    }
    // The positional arguments; --backup takes its target from the first of them.
    QStringList stray = parser.positionalArguments();
    // --backup <origen> <destino>: the target is the one plain argument.
    options.backup = parser.isSet(QStringLiteral("backup"));
    // Given "--backup A B", backupSource is A and backupTarget is B. A third plain word is left
    // over and reported as unrecognised just below.
    if (options.backup) {
        options.backupSource = parser.value(QStringLiteral("backup"));
        if (stray.isEmpty() || stray.first().trimmed().isEmpty())
            fail(QStringLiteral("La opción --backup necesita la carpeta de origen y la de destino."));
        else
            options.backupTarget = stray.takeFirst();
    }
    // Only the first leftover plain argument is named in the message.
    if (!stray.isEmpty())
        fail(QStringLiteral("Argumento no reconocido: «%1».").arg(stray.first()));
    if (parser.isSet(QStringLiteral("conservar"))) {
        bool number = false;
        // "7" gives 7. "0", "-3" or "x" fail, and the check that --backup is also given is made
        // only for a valid number.
        options.keepDays = parser.value(QStringLiteral("conservar")).trimmed().toInt(&number);
        if (!number || options.keepDays < 1)
            fail(QStringLiteral("La opción --conservar necesita un número de días mayor que cero."));
        else if (!options.backup)
            fail(QStringLiteral("La opción --conservar sólo se usa junto con --backup."));
    }
    // Only the form with a folder can reach this check: a bare --crear-base was removed earlier
    // and is caught by the job count below.
    if (options.backup && parser.isSet(QStringLiteral("crear-base")))
        fail(QStringLiteral("Las opciones --backup y --crear-base no se usan juntas."));

    // For an option not given, value() returns an empty string, so emptiness means "not given"
    // from here on.
    options.bases = parser.value(QStringLiteral("bases"));
    options.servidor = parser.value(QStringLiteral("servidor"));
    options.migrar = parser.value(QStringLiteral("migrar"));
    options.exportar = parser.value(QStringLiteral("exportar"));
    options.reemplazar = parser.isSet(QStringLiteral("reemplazar"));
    options.impresora = parser.value(QStringLiteral("impresora"));
    options.cinta = parser.value(QStringLiteral("cinta"));
    options.crearBase = parser.value(QStringLiteral("crear-base"));
    options.demo = parser.isSet(QStringLiteral("demo"));
    // "ayuda" finds the option that also answers to "h" and "help".
    options.help = parser.isSet(QStringLiteral("ayuda"));
    options.version = parser.isSet(QStringLiteral("version"));
    // Records whether the toolkit was given a platform, so that displayAvailable() does not ask
    // for a display.
    options.toolkitPlatform = parser.isSet(QStringLiteral("platform"));

    // --demo needs either form of --crear-base.
    if (options.demo && options.crearBase.isEmpty() && !options.crearEnServidor)
        fail(QStringLiteral("La opción --demo sólo se usa junto con --crear-base."));
    if (!options.bases.isEmpty() && !options.servidor.isEmpty())
        fail(QStringLiteral("Las opciones --bases y --servidor no se usan juntas: los archivos están en una carpeta "
                            "o en un servidor."));
    // Reached when the bare form and one with a folder are both given.
    if (options.crearEnServidor && !options.crearBase.isEmpty())
        fail(QStringLiteral("La opción --crear-base se da una sola vez."));
    // Each job counts once: "--crear-base X --migrar Y" counts 2 and fails.
    const int jobs = int(!options.crearBase.isEmpty() || options.crearEnServidor) + int(options.backup)
                     + int(!options.migrar.isEmpty()) + int(!options.exportar.isEmpty());
    if (jobs > 1)
        fail(QStringLiteral("Las opciones --crear-base, --backup, --migrar y --exportar no se usan juntas."));
    if (options.reemplazar && options.migrar.isEmpty() && options.exportar.isEmpty())
        fail(QStringLiteral("La opción --reemplazar sólo se usa junto con --migrar o --exportar."));
    // These jobs need a server connection. Because chosenServer() ignores TORVI_CONEXION when
    // --bases is given, "--bases x --migrar y" fails here.
    if ((options.crearEnServidor || !options.migrar.isEmpty() || !options.exportar.isEmpty())
        && chosenServer(options).isEmpty())
        fail(QStringLiteral("Falta el servidor de bases de datos: indíquelo con --servidor <conexion> o con la "
                            "variable TORVI_CONEXION."));
    return options;
}

// The version comes from the TORVI_VERSION string macro, followed by a newline.
QString versionText()
{
    return QStringLiteral("torvi %1\n").arg(QStringLiteral(TORVI_VERSION));
}

// The only placeholder is %1, filled with the default folder in the platform's native separators.
QString usageText()
{
    return QStringLiteral(
        "Sistema de gestión y punto de venta.\n"
        "\n"
        "Uso:\n"
        "  torvi [--bases <carpeta> | --servidor <conexion>] [--impresora emulador|registro]\n"
        "        [--cinta <archivo>]\n"
        "  torvi --crear-base <carpeta> [--demo]\n"
        "  torvi --servidor <conexion> --crear-base [--demo]\n"
        "  torvi --servidor <conexion> --migrar <carpeta> [--reemplazar]\n"
        "  torvi --servidor <conexion> --exportar <carpeta> [--reemplazar]\n"
        "  torvi --backup <origen> <destino> [--conservar N]\n"
        "  torvi --ayuda | --version\n"
        "\n"
        "Opciones:\n"
        "  --bases <carpeta>       carpeta de las bases de datos (si no se indica: variable\n"
        "                          TORVI_BASES; si tampoco: %1)\n"
        "  --impresora <tipo>      impresora fiscal: emulador o registro (si no se indica:\n"
        "                          variable TORVI_IMPRESORA; si tampoco: emulador)\n"
        "  --cinta <archivo>       cinta del emulador de impresora fiscal (si no se indica:\n"
        "                          variable TORVI_CINTA)\n"
        "  --servidor <conexion>   trabaja con las bases de datos en un servidor PostgreSQL en\n"
        "                          lugar de la carpeta; la conexión se escribe como\n"
        "                          \"host=servidor port=5432 dbname=torvi user=caja1\" o como\n"
        "                          postgresql://caja1@servidor/torvi (la contraseña del usuario\n"
        "                          va en el archivo de contraseñas de PostgreSQL, pgpass)\n"
        "  --crear-base <carpeta>  crea las bases de datos vacías en la carpeta y termina;\n"
        "                          sin carpeta y con --servidor, las crea en el servidor\n"
        "  --demo                  con --crear-base: carga datos de demostración\n"
        "  --migrar <carpeta>      copia todas las tablas de la carpeta de bases al servidor,\n"
        "                          verifica la cantidad de registros de cada una y termina\n"
        "  --exportar <carpeta>    copia todas las tablas del servidor a una carpeta de bases\n"
        "                          nueva, verifica la cantidad de registros y termina\n"
        "  --reemplazar            con --migrar o --exportar: reemplaza los datos que ya haya en\n"
        "                          el destino (sin esta opción, un destino con datos no se toca)\n"
        "  --backup <origen> <destino>\n"
        "                          copia la carpeta de bases <origen> (con sus subcarpetas) en la\n"
        "                          carpeta del día (dd-mm-aaaa) dentro de <destino>, verifica cada\n"
        "                          base de datos y termina; sale con 0 sólo si todo se copió\n"
        "  --conservar N           con --backup: deja en <destino> sólo las N carpetas del día\n"
        "                          más recientes (se borran las viejas cuando la copia salió bien)\n"
        "  -h, --ayuda, --help     muestra esta ayuda y termina\n"
        "  -v, --version           muestra la versión y termina\n"
        "\n"
        "Variables de entorno:\n"
        "  TORVI_BASES             carpeta de las bases de datos\n"
        "  TORVI_CONEXION          conexión con el servidor de bases de datos, como --servidor\n"
        "                          (--bases en la línea de órdenes la deja de lado)\n"
        "  TORVI_SERVIDOR          (Windows) nombre del servidor de archivos de la carpeta\n"
        "                          predeterminada \\\\SERVIDOR\\Torvi\\Bases\n"
        "  TORVI_IMPRESORA         impresora fiscal: emulador o registro\n"
        "  TORVI_CINTA             cinta del emulador de impresora fiscal\n"
        "  TORVI_IMPRESORA_RECHAZA órdenes que el emulador rechaza, para probar fallas\n"
        "                          (por ejemplo ItemTicket:2,CerrarTicket)\n"
        "  TORVI_CALCULADORA       programa de calculadora que abre el menú Archivo\n"
        "  TORVI_BACKUP            (salvo Windows) carpeta donde la ventana Backup propone\n"
        "                          guardar las copias\n"
        "\n"
        "Las opciones del conjunto de herramientas Qt (por ejemplo -platform offscreen)\n"
        "se aceptan y pasan a Qt.\n")
        .arg(QDir::toNativeSeparators(defaultDatabaseFolder()));
}

// --servidor wins. A non-empty --bases then means working with a folder, so TORVI_CONEXION is not
// read. An empty result means no server. Values are trimmed.
QString chosenServer(const StartOptions &options)
{
    if (!options.servidor.trimmed().isEmpty())
        return options.servidor.trimmed();
    if (!options.bases.trimmed().isEmpty())
        return {};
    return qEnvironmentVariable("TORVI_CONEXION").trimmed();
}

// Priority order: --bases, then TORVI_BASES, then the platform's default folder. Values are
// trimmed, so an option or variable of blanks counts as unset. --servidor is not consulted here.
QString chosenDatabaseFolder(const StartOptions &options)
{
    if (!options.bases.trimmed().isEmpty())
        return options.bases.trimmed();
    const QString fromEnvironment = qEnvironmentVariable("TORVI_BASES").trimmed();
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return defaultDatabaseFolder();
}

} // namespace shell
