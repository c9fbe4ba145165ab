#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QTextStream;

// The backup of the database folder: the whole folder, with its
// sub-folders, copied into a folder named after the day under a target
// folder on another disc. Database files are copied as consistent
// snapshots and checked, while workstations keep working; every other file
// byte for byte. Used by the window Frm_Copy and by the command line.
//
// Paths are taken with either separator and reported with the platform's
// own.
namespace backup {

// ---- The folders --------------------------------------------------------------

struct Folders {
    QString source;      // the database folder
    QString targetRoot;  // where the day's folders are made
};

// What the window proposes. On Windows the file server's local folders
// "C:\Torvi\Bases" and "F:\Torvi\Bases". Elsewhere the current database
// folder (or the default one) and, for the target, TORVI_BACKUP when set,
// else the folder "Backup" beside the database folder.
Folders proposedFolders();

// The day's folder name: "dd-mm-yyyy" ("09-12-2026").
QString dayFolderName(const QDate &date);

// The day's folder under `targetRoot`, as the window finds or makes it
// when it opens.
struct DayFolder {
    enum class State {
        Created,        // it was not there: made (one level)
        AlreadyThere,   // a backup was already made today
        ParentMissing,  // targetRoot does not exist: nothing made
        NotWritable,    // targetRoot (or the day's folder) cannot be written
        CannotCreate,   // the folder could not be made for another reason
    };
    QString path;     // targetRoot + the day's folder name
    QString name;     // the day's folder name
    State state = State::Created;
    QString message;  // for the three failures: one Spanish sentence naming the folder
};
DayFolder prepareDayFolder(const QString &targetRoot, const QDate &date);

// The message shown when the day's folder is already there.
QString alreadyDoneText(const QString &dayFolderName);

// ---- The copy -----------------------------------------------------------------

// The status line texts.
inline const QString kMakingDirectory = QStringLiteral("Making directory ");
inline const QString kError = QStringLiteral("Error: ");
inline const QString kDone = QStringLiteral("Done");

// The most sub-folders one folder may have; a folder with more stops its
// own copy with an "Error: " status.
inline constexpr int kMaxSubfolders = 100;

// A file that was not copied, or whose copy failed its check.
struct Failure {
    QString path;    // the source file
    QString reason;  // one Spanish sentence
};

// The folder copy routine. copyFolder() walks the source folder: every
// file of it (matching the pattern; hidden and system entries left out)
// copied into the target under the same name, replacing a file of that
// name; then, when sub-folders are included, each sub-folder the same way
// into the sub-folder of the same name in the target, made when missing
// (announced on the status line as "Making directory " and the path).
// A failure to list a folder, to make a sub-folder, or more than
// kMaxSubfolders sub-folders ends the walk of that folder with "Error: "
// and the description on the status line; the folder above goes on. A file
// that cannot be copied or checked does not stop the walk: it is counted
// and named (failures()), as is every file that a stopped folder left
// uncopied.
class FolderCopy {
public:
    using StatusSink = std::function<void(const QString &line)>;
    // Each file copied: its source path, and whether it was copied and
    // checked as a database file.
    using FileSink = std::function<void(const QString &path, bool database)>;

    explicit FolderCopy(StatusSink status = {}, FileSink copied = {});

    // Runs the walk from `source` into `target`. The target must exist, or
    // its parent folder so that it can be made. Returns the result of the
    // outermost folder: false when it stopped on an error (the status line
    // then reads "Error: "...). Callable again: each run starts afresh.
    bool run(const QString &source, const QString &target, bool includeSubfolders = true,
             const QString &pattern = {});

    // Whether everything was copied and checked: the outermost walk ended
    // and no file failed. Only then does the status line read "Done".
    bool done() const { return m_completed && m_failures.isEmpty(); }
    const QList<Failure> &failures() const { return m_failures; }
    // The status line as the run left it: "Done", the count of failed files
    // ("Error: ..."), or the error that stopped the outermost walk.
    QString status() const { return m_status; }
    int filesCopied() const { return m_files; }
    int databasesChecked() const { return m_databases; }

private:
    bool copyFolder(const QString &source, const QString &target);
    void copyFile(const QString &source, const QString &target);
    // Ends the walk of `folder`: the status line, and every file under it
    // named as left uncopied.
    void stop(const QString &folder, const QString &description);
    void leaveUncopied(const QString &folder, const QString &description);
    void fail(const QString &path, const QString &reason);
    void setStatus(const QString &line);

    StatusSink m_statusSink;
    FileSink m_fileSink;
    bool m_includeSubfolders = true;
    QStringList m_nameFilters;
    bool m_completed = false;
    QList<Failure> m_failures;
    QString m_status;
    int m_files = 0;
    int m_databases = 0;
};

// "Error: 1 archivo no se pudo copiar o verificar", or the plural.
QString failureCountText(int failed);

// ---- Keeping the last days --------------------------------------------------------

// Removes the day's folders ("dd-mm-yyyy") directly under `targetRoot`
// but the `keep` most recent by their date; the folder `current` is never
// removed. Other folders and files are left alone.
struct Pruned {
    QStringList removed;  // folders removed
    QList<Failure> failed;  // folders that could not be removed
};
Pruned keepLastDays(const QString &targetRoot, int keep, const QString &current = {});

// ---- The command line ---------------------------------------------------------------

// The nightly backup without a window: makes the day's folder under
// `targetRoot` (a folder already there is reused), copies `source` into it
// with sub-folders, prints each step and each failure, and with keep > 0
// then removes older day's folders (keepLastDays) once the copy is done.
// Writes progress to `out` and failures to `err`; returns the exit code:
// 0 when everything was copied and checked (and old folders removed),
// 1 otherwise.
int runCommandLine(const QString &source, const QString &targetRoot, int keep, const QDate &today,
                   QTextStream &out, QTextStream &err);

} // namespace backup
