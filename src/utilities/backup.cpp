/*
 * Copies a database folder into a folder named after the day under a target root, and removes
 * older day folders; both the window and the command line use it. prepareDayFolder decides whether
 * the day's folder can be used. FolderCopy walks the source, copying database files through the
 * store's snapshot and check routines and other files byte for byte. FolderCopy keeps counts,
 * failures and the status line in members that run() resets. runCommandLine chains the steps into
 * an exit code.
 */
#include "backup.h"

#include "store/backup_copy.h"
#include "store/catalogue.h"
#include "store/database_folder.h"
#include "store/record_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTextStream>
#include <algorithm>

namespace backup {

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// A path as typed (either separator, blanks around it) in the toolkit's form,
// without a trailing separator.
QString cleaned(const QString &typed)
{
    QString path = typed.trimmed();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path.isEmpty() ? path : QDir::cleanPath(path);
}

// Hidden and system entries are left out: the filters name neither.
constexpr QDir::Filters kFileFilter = QDir::Files;
// Linked folders are not followed: a link back up the tree would never end.
constexpr QDir::Filters kFolderFilter = QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks;
constexpr QDir::SortFlags kOrder = QDir::Name | QDir::IgnoreCase;

// A real attempt at making a file there, removed at once.
bool takesNewFiles(const QString &folder)
{
    // The XXXXXX becomes random characters, and the file is removed when probe goes out of scope;
    // a failed open means the folder takes no new files.
    QTemporaryFile probe(folder + QStringLiteral("/~torvi-XXXXXX.tmp"));
    return probe.open();
}

bool isInside(const QString &path, const QString &folder)
{
    const QString p = QFileInfo(path).absoluteFilePath();
    const QString f = QFileInfo(folder).absoluteFilePath();
    const Qt::CaseSensitivity cs =
#ifdef Q_OS_WIN
        Qt::CaseInsensitive;
#else
        Qt::CaseSensitive;
#endif
    // The added separator keeps a sibling with a longer name out: "/data/Bases2" is not inside
    // "/data/Bases", while "/data/Bases/Copia" is; equal paths count as inside.
    return p.compare(f, cs) == 0 || p.startsWith(f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/'), cs);
}

} // namespace

// ---- The folders --------------------------------------------------------------

Folders proposedFolders()
{
#ifdef Q_OS_WIN
    // The backup runs on the file server, where the database folder is a
    // local folder, and copies it to another drive.
    return {QStringLiteral("C:/Torvi/Bases"), QStringLiteral("F:/Torvi/Bases")};
#else
    QString source = store::DatabaseFolder::current().path();
    if (source.trimmed().isEmpty())
        source = QDir::homePath() + QStringLiteral("/Torvi/Bases");
    source = cleaned(source);
    QString target = qEnvironmentVariable("TORVI_BACKUP").trimmed();
    if (target.isEmpty())
        target = QFileInfo(source).absolutePath() + QStringLiteral("/Backup");
    return {source, cleaned(target)};
#endif
}

QString dayFolderName(const QDate &date)
{
    // MM is the month in Qt's format; keepLastDays parses the same pattern, so the two must stay
    // identical.
    return date.toString(QStringLiteral("dd-MM-yyyy"));
}

QString alreadyDoneText(const QString &dayFolderName)
{
    return QStringLiteral("YA SE HIZO BACKUP EL DIA ") + dayFolderName;
}

DayFolder prepareDayFolder(const QString &targetRoot, const QDate &date)
{
    DayFolder day;
    QString root = cleaned(targetRoot);
    if (!root.isEmpty())
        root = QFileInfo(root).absoluteFilePath();
    day.name = dayFolderName(date);
    day.path = root + QLatin1Char('/') + day.name;
    // Sets the failure state and message and returns the DayFolder by value, so each refusal is a
    // single return.
    const auto refuse = [&day](DayFolder::State state, const QString &message) {
        day.state = state;
        day.message = message;
        return day;
    };
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return refuse(DayFolder::State::ParentMissing,
                      QStringLiteral("No se encuentra la carpeta «%1» donde se guardan las copias: conecte el disco "
                                     "de las copias, o escriba en Destino otra carpeta que exista.")
                          .arg(native(root)));
    const QFileInfo info(day.path);
    // A day's folder that is already there is reused only if a file can really be created inside
    // it.
    if (info.isDir()) {
        if (!takesNewFiles(day.path))
            return refuse(DayFolder::State::NotWritable,
                          QStringLiteral("No se puede escribir en la carpeta «%1»: es de sólo lectura o falta "
                                         "permiso; la copia no se podría guardar.")
                              .arg(native(day.path)));
        day.state = DayFolder::State::AlreadyThere;
        return day;
    }
    if (info.exists())
        return refuse(DayFolder::State::CannotCreate,
                      QStringLiteral("No se puede crear la carpeta «%1»: ya hay un archivo con ese nombre.")
                          .arg(native(day.path)));
    // mkdir makes only the last level. When it fails, probing the root tells a permission problem
    // apart from any other cause.
    if (!QDir().mkdir(day.path)) {
        if (!takesNewFiles(root))
            return refuse(DayFolder::State::NotWritable,
                          QStringLiteral("No se puede escribir en la carpeta «%1» donde se guardan las copias: es de "
                                         "sólo lectura o falta permiso.")
                              .arg(native(root)));
        return refuse(DayFolder::State::CannotCreate,
                      QStringLiteral("No se pudo crear la carpeta «%1».").arg(native(day.path)));
    }
    day.state = DayFolder::State::Created;
    return day;
}

// ---- The copy -----------------------------------------------------------------

QString failureCountText(int failed)
{
    return kError
        + (failed == 1 ? QStringLiteral("1 archivo no se pudo copiar o verificar")
                       : QStringLiteral("%1 archivos no se pudieron copiar o verificar").arg(failed));
}

FolderCopy::FolderCopy(StatusSink status, FileSink copied)
    : m_statusSink(std::move(status)), m_fileSink(std::move(copied))
{
}

bool FolderCopy::run(const QString &source, const QString &target, bool includeSubfolders, const QString &pattern)
{
    // Each member that describes a run is reset here, so a second run on the same object reports
    // only its own files.
    m_includeSubfolders = includeSubfolders;
    // A blank pattern becomes an empty filter list, which QDir treats as every file; a pattern
    // such as "*.mdb" becomes the one name filter.
    m_nameFilters = pattern.trimmed().isEmpty() ? QStringList() : QStringList{pattern.trimmed()};
    m_completed = false;
    m_failures.clear();
    m_status.clear();
    m_files = 0;
    m_databases = 0;

    const QString from = cleaned(source);
    const QString to = cleaned(target);
    if (from.isEmpty() || !QFileInfo(from).isDir()) {
        setStatus(kError + QStringLiteral("no se encuentra la carpeta de origen «%1»").arg(native(from)));
        return false;
    }
    if (to.isEmpty()) {
        setStatus(kError + QStringLiteral("no se indicó la carpeta de destino"));
        return false;
    }
    // A target inside the source would be listed by the walk and copied into itself.
    if (isInside(to, from)) {
        setStatus(kError + QStringLiteral("la carpeta de destino «%1» está dentro de la carpeta de origen «%2»")
                               .arg(native(to), native(from)));
        return false;
    }
    if (!QFileInfo(to).isDir()) {
        const QString parent = QFileInfo(to).absolutePath();
        if (!QFileInfo(parent).isDir()) {
            setStatus(kError + QStringLiteral("no se encuentra la carpeta «%1» donde se guardan las copias")
                                   .arg(native(parent)));
            return false;
        }
        setStatus(kMakingDirectory + native(to));
        if (!QDir().mkdir(to)) {
            setStatus(kError + QStringLiteral("no se pudo crear la carpeta «%1»").arg(native(to)));
            return false;
        }
    }

    // m_completed is true when the outermost folder finished, even if files failed; done() also
    // needs an empty failure list.
    m_completed = copyFolder(from, to);
    if (done())
        setStatus(kDone);
    else if (!m_failures.isEmpty())
        setStatus(failureCountText(int(m_failures.size())));
    return m_completed;
}

bool FolderCopy::copyFolder(const QString &source, const QString &target)
{
    const QDir dir(source);
    if (!dir.exists() || !dir.isReadable()) {
        stop(source, QStringLiteral("no se puede leer la carpeta «%1»").arg(native(source)));
        return false;
    }

    // Sub-folders are listed and counted before any file is copied, so a folder with more than
    // kMaxSubfolders copies none of its files, and stop names them all as uncopied.
    QFileInfoList subfolders;
    if (m_includeSubfolders) {
        subfolders = dir.entryInfoList(kFolderFilter, kOrder);
        if (subfolders.size() > kMaxSubfolders) {
            stop(source, QStringLiteral("la carpeta «%1» tiene más de %2 subcarpetas")
                             .arg(native(source))
                             .arg(kMaxSubfolders));
            return false;
        }
    }

    for (const QFileInfo &file : dir.entryInfoList(m_nameFilters, kFileFilter, kOrder))
        copyFile(file.absoluteFilePath(), target + QLatin1Char('/') + file.fileName());

    for (qsizetype i = 0; i < subfolders.size(); ++i) {
        const QString from = subfolders[i].absoluteFilePath();
        const QString to = target + QLatin1Char('/') + subfolders[i].fileName();
        if (!QFileInfo(to).isDir()) {
            setStatus(kMakingDirectory + native(to));
            if (!QDir().mkdir(to)) {
                const QString description = QStringLiteral("no se pudo crear la carpeta «%1»").arg(native(to));
                setStatus(kError + description);
                // The sub-folder that could not be made and every later one are named as uncopied,
                // and this folder reports false to its caller.
                for (qsizetype j = i; j < subfolders.size(); ++j)
                    leaveUncopied(subfolders[j].absoluteFilePath(), description);
                return false;
            }
        }
        // The nested result is ignored: a sub-folder that stopped has already named its files, and
        // this folder goes on with the next one.
        copyFolder(from, to);
    }
    return true;
}

void FolderCopy::copyFile(const QString &source, const QString &target)
{
    // The engine's journals are left out: the snapshot holds what was
    // committed. A file gone since the folder was listed is no longer there
    // to copy.
    if (store::isDatabaseCompanion(source) || !QFileInfo::exists(source))
        return;
    const QFileInfo info(source);
    // The file name picks a known database definition, whose password opens the copy; an unknown
    // name gets an empty password.
    const store::FileDef *def = store::fileDef(info.fileName());
    const QString password = def ? def->password : QString();
    try {
        // A file copied as a database is checked at once; a StoreError from the copy or the check
        // records the file as failed and leaves the counts unchanged.
        if (store::copyDatabaseFile(source, target, password) == store::DatabaseCopy::Copied) {
            store::checkDatabaseFile(target, password);
            ++m_files;
            ++m_databases;
            if (m_fileSink)
                m_fileSink(source, true);
            return;
        }
    } catch (const store::StoreError &e) {
        fail(source, e.message());
        return;
    }
    // A name the store knows as a database that did not copy as one is never copied byte for byte.
    if (def) {
        fail(source, QStringLiteral("El archivo «%1» no es un archivo de base de datos: está dañado o fue "
                                    "reemplazado; no se copió.")
                         .arg(info.fileName()));
        return;
    }

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        fail(source, QStringLiteral("No se pudo leer el archivo «%1»: %2.").arg(info.fileName(), in.errorString()));
        return;
    }
    // The copy replaces the file of that name only once it is whole.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        fail(source, QStringLiteral("No se pudo escribir la copia «%1»: %2.").arg(native(target), out.errorString()));
        return;
    }
    QByteArray chunk;
    for (;;) {
        // 1 << 20 is 1,048,576 bytes, so the file moves one mebibyte at a time instead of being
        // read whole.
        chunk = in.read(1 << 20);
        if (chunk.isEmpty())
            break;
        // A short write ends the loop; QSaveFile then refuses to commit, so a partial copy never
        // replaces the target.
        if (out.write(chunk) != chunk.size())
            break;
    }
    // Read errors are checked after the loop because an empty chunk ends it both at the end of the
    // file and on an error.
    if (in.error() != QFileDevice::NoError) {
        fail(source, QStringLiteral("No se pudo leer el archivo «%1»: %2.").arg(info.fileName(), in.errorString()));
        return;
    }
    if (!out.commit()) {
        fail(source, QStringLiteral("No se pudo escribir la copia «%1»: %2.").arg(native(target), out.errorString()));
        return;
    }
    // The copy gets the source's modification time; if it cannot be opened for this, the time
    // stays as written and the file still counts as copied.
    QFile copied(target);
    if (copied.open(QIODevice::ReadWrite))
        copied.setFileTime(info.lastModified(), QFileDevice::FileModificationTime);
    ++m_files;
    if (m_fileSink)
        m_fileSink(source, false);
}

void FolderCopy::stop(const QString &folder, const QString &description)
{
    setStatus(kError + description);
    leaveUncopied(folder, description);
}

void FolderCopy::leaveUncopied(const QString &folder, const QString &description)
{
    const QDir dir(folder);
    const QString reason = QStringLiteral("No se copió: %1.").arg(description);
    // Uses the copy's filters and skips the same journal files, so only files the walk would have
    // copied are named; an unreadable folder names nothing.
    for (const QFileInfo &file : dir.entryInfoList(m_nameFilters, kFileFilter, kOrder))
        if (!store::isDatabaseCompanion(file.absoluteFilePath()))
            fail(file.absoluteFilePath(), reason);
    if (m_includeSubfolders)
        for (const QFileInfo &sub : dir.entryInfoList(kFolderFilter, kOrder))
            leaveUncopied(sub.absoluteFilePath(), description);
}

void FolderCopy::fail(const QString &path, const QString &reason)
{
    m_failures.append({native(path), reason});
}

void FolderCopy::setStatus(const QString &line)
{
    m_status = line;
    if (m_statusSink)
        m_statusSink(line);
}

// ---- Keeping the last days --------------------------------------------------------

Pruned keepLastDays(const QString &targetRoot, int keep, const QString &current)
{
    Pruned pruned;
    const QDir root(cleaned(targetRoot));
    struct Day {
        QDate date;
        QString path;
    };
    QList<Day> days;
    // Only names that parse as dd-MM-yyyy and turn back into exactly the same text count as day
    // folders; any other folder is left alone.
    for (const QFileInfo &sub : root.entryInfoList(kFolderFilter, QDir::Name)) {
        const QDate date = QDate::fromString(sub.fileName(), QStringLiteral("dd-MM-yyyy"));
        if (date.isValid() && dayFolderName(date) == sub.fileName())
            days.append({date, sub.absoluteFilePath()});
    }
    // Newest first, so the first keep entries survive: with keep 3 and five day folders, the two
    // oldest are removed.
    std::sort(days.begin(), days.end(), [](const Day &a, const Day &b) { return a.date > b.date; });
    // A negative keep counts as zero, which removes every day folder except current.
    for (qsizetype i = std::max(0, keep); i < days.size(); ++i) {
        const QString path = days[i].path;
        // Compared through QFileInfo, so another spelling of the same path still protects it.
        if (!current.isEmpty() && QFileInfo(path) == QFileInfo(cleaned(current)))
            continue;
        if (QDir(path).removeRecursively())
            pruned.removed << native(path);
        else
            pruned.failed.append({native(path), QStringLiteral("No se pudo borrar la copia vieja «%1».").arg(native(path))});
    }
    return pruned;
}

// ---- The command line ---------------------------------------------------------------

int runCommandLine(const QString &source, const QString &targetRoot, int keep, const QDate &today, QTextStream &out,
                   QTextStream &err)
{
    out << QStringLiteral("Backup de «%1» en «%2».").arg(native(cleaned(source)), native(cleaned(targetRoot)))
        << Qt::endl;
    // Any of the three failures ends the run with exit code 1 before anything is copied.
    const DayFolder day = prepareDayFolder(targetRoot, today);
    switch (day.state) {
    case DayFolder::State::Created:
        out << kMakingDirectory << native(day.path) << Qt::endl;
        break;
    case DayFolder::State::AlreadyThere:
        out << alreadyDoneText(day.name) << QStringLiteral(": se copia de nuevo en «%1».").arg(native(day.path))
            << Qt::endl;
        break;
    case DayFolder::State::ParentMissing:
    case DayFolder::State::NotWritable:
    case DayFolder::State::CannotCreate:
        err << kError << day.message << Qt::endl;
        return 1;
    }

    FolderCopy copy(
        [&](const QString &line) { (line.startsWith(kError) ? err : out) << line << Qt::endl; },
        [&](const QString &path, bool database) {
            out << (database ? QStringLiteral("Copiada y verificada la base de datos «%1».")
                             : QStringLiteral("Copiado «%1»."))
                       .arg(native(path))
                << Qt::endl;
        });
    copy.run(source, day.path);
    for (const Failure &f : copy.failures())
        err << QStringLiteral("Falló «%1»: %2").arg(f.path, f.reason) << Qt::endl;
    out << QStringLiteral("%1 archivos copiados, %2 de ellos bases de datos verificadas; %3 con fallas.")
               .arg(copy.filesCopied())
               .arg(copy.databasesChecked())
               .arg(copy.failures().size())
        << Qt::endl;
    // An incomplete copy returns 1 before pruning, so older copies are kept when today's is not
    // whole.
    if (!copy.done())
        return 1;

    if (keep > 0) {
        // Today's folder is passed as current, so it survives whatever dates the other folders
        // carry.
        const Pruned pruned = keepLastDays(targetRoot, keep, day.path);
        for (const QString &path : pruned.removed)
            out << QStringLiteral("Borrada la copia vieja «%1».").arg(path) << Qt::endl;
        for (const Failure &f : pruned.failed)
            err << kError << f.reason << Qt::endl;
        if (!pruned.failed.isEmpty())
            return 1;
    }
    return 0;
}

} // namespace backup
