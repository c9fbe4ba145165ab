#pragma once

#include <QString>
#include <QStringList>

// The program's command line:
//
//   torvi [--bases <carpeta> | --servidor <conexion>] [--impresora emulador|registro] [--cinta <archivo>]
//   torvi --crear-base <carpeta> [--demo]
//   torvi --servidor <conexion> --crear-base [--demo]
//   torvi --servidor <conexion> --migrar <carpeta> [--reemplazar]
//   torvi --servidor <conexion> --exportar <carpeta> [--reemplazar]
//   torvi --backup <origen> <destino> [--conservar N]
//   torvi --ayuda | --version
//
// Options may also be written --name=value. Options of the Qt toolkit
// (a single dash, as in "-platform offscreen") are left to the toolkit.
namespace shell {

struct StartOptions {
    QString bases;        // --bases; empty: TORVI_BASES or the platform default
    QString impresora;    // --impresora; empty: TORVI_IMPRESORA or the default
    QString cinta;        // --cinta; empty: TORVI_CINTA or the default
    QString servidor;     // --servidor; empty: TORVI_CONEXION (unless --bases) or the folder
    QString crearBase;    // --crear-base: create that folder and end
    bool crearEnServidor = false;  // --crear-base without a folder: create on the server and end
    bool demo = false;    // --demo: fill the new folder with sample data
    QString migrar;       // --migrar <carpeta>: copy that folder into the server and end
    QString exportar;     // --exportar <carpeta>: copy the server into that new folder and end
    bool reemplazar = false;  // --reemplazar: --migrar or --exportar may replace what is there
    bool backup = false;  // --backup <origen> <destino>: copy the folder and end
    QString backupSource;
    QString backupTarget; // the day's folder is made inside it
    int keepDays = 0;     // --conservar N with --backup; 0: every day's folder is kept
    bool help = false;    // --ayuda, --help, -h
    bool version = false; // --version, -v
    bool toolkitPlatform = false;  // "-platform" given for the toolkit
    QString error;        // a Spanish description of a malformed command line
};

// Reads the arguments (the first one is the program itself).
StartOptions parseCommandLine(const QStringList &arguments);

// The usage text printed for --ayuda and after a malformed command line:
// every option and environment variable, in Spanish.
QString usageText();
// What --version prints: "torvi <version>" and a line end.
QString versionText();

// The database folder to work on: --bases, else the environment variable
// TORVI_BASES, else defaultDatabaseFolder().
QString chosenDatabaseFolder(const StartOptions &options);

// The database server to work on, as a connection text: --servidor, else
// (when --bases is not given) the environment variable TORVI_CONEXION;
// empty: the shop works on the database folder.
QString chosenServer(const StartOptions &options);

// ---- Platform specifics (platform.cpp) ----

// The database folder when none is configured.
QString defaultDatabaseFolder();

// Whether a windowing system can be reached. Where it cannot (a Linux
// session without DISPLAY or WAYLAND_DISPLAY, and no QT_QPA_PLATFORM or
// "-platform" naming another platform) the toolkit would abort.
bool displayAvailable(const StartOptions &options);

// What to tell the operator when there is no display.
QString noDisplayText(const QString &program);

// The program is built as a windowed program, which on Windows has no
// console: when it was started from one (to print its help, its version or
// what a command-line job did), its output goes there. Elsewhere nothing to do.
void useStartingConsole();

} // namespace shell
