#pragma once

#include "store/database_folder.h"
#include "store/record_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QTemporaryFile>
#include <QtTest>
#include <functional>

// Helpers shared by the backup tests: files and folders to copy, and what
// a copied database folder holds.
namespace backup_test {

inline void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(content);
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file under `root` (relative path -> content), hidden ones included.
inline QMap<QString, QByteArray> treeOf(const QString &root)
{
    QMap<QString, QByteArray> tree;
    const QDir base(root);
    const std::function<void(const QString &)> walk = [&](const QString &folder) {
        const QDir dir(folder);
        for (const QFileInfo &e : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (e.isDir()) {
                tree.insert(base.relativeFilePath(e.absoluteFilePath()) + QLatin1Char('/'), QByteArray());
                walk(e.absoluteFilePath());
            } else {
                tree.insert(base.relativeFilePath(e.absoluteFilePath()), readFile(e.absoluteFilePath()));
            }
        }
    };
    walk(root);
    return tree;
}

// The number of records of every table of every file of a database folder
// ("Articulos.mdb/Articulos" -> count).
inline QMap<QString, long long> rowCounts(const QString &folder)
{
    QMap<QString, long long> counts;
    const store::DatabaseFolder f(folder);
    for (const store::FileDef &file : store::catalogue()) {
        auto db = f.open(file.fileName);
        for (const store::TableDef &t : file.tables) {
            store::TableView view(*db, t.name);
            counts.insert(file.fileName + QLatin1Char('/') + t.name, view.recordCount());
        }
    }
    return counts;
}

// Whether permissions stop whoever runs the tests (an administrator reads
// and writes everything).
inline bool permissionsHold(const QString &folder)
{
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QTemporaryFile probe(folder + QStringLiteral("/probe-XXXXXX"));
    const bool refused = !probe.open();
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return refused;
}

} // namespace backup_test
