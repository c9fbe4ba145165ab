/*
 * Keeps the emulated printer's memory in a small JSON file. Path, load, serialize and save all
 * work on one object with the keys "numeros", "ultimoZ", "ultimoX", "dia", "abierto" and
 * "abiertoNumero". load fills a FiscalMemory only when the whole file reads as a JSON object. save
 * writes serialize's bytes through QSaveFile, so the file is replaced whole. The two helpers map
 * FiscalDayTotals to and from the nested "dia" object.
 */
#include "sales/fiscal_memory.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace sales {

namespace {

// Cent totals go in as doubles, the JSON number type. They stay exact while below 2^53 cents.
QJsonObject totalsToJson(const FiscalDayTotals &day)
{
    QJsonObject o;
    o[QStringLiteral("ventas")] = day.salesDocuments;
    o[QStringLiteral("ventasCentavos")] = double(day.salesCents);
    o[QStringLiteral("notasCredito")] = day.creditNotes;
    o[QStringLiteral("notasCreditoCentavos")] = double(day.creditCents);
    o[QStringLiteral("noFiscales")] = day.nonFiscalDocuments;
    return o;
}

// A missing or non-numeric key reads as 0, so an older or partial "dia" object gives zero totals
// rather than failing.
FiscalDayTotals totalsFromJson(const QJsonObject &o)
{
    FiscalDayTotals day;
    day.salesDocuments = o.value(QStringLiteral("ventas")).toInt();
    day.salesCents = qint64(o.value(QStringLiteral("ventasCentavos")).toDouble());
    day.creditNotes = o.value(QStringLiteral("notasCredito")).toInt();
    day.creditCents = qint64(o.value(QStringLiteral("notasCreditoCentavos")).toDouble());
    day.nonFiscalDocuments = o.value(QStringLiteral("noFiscales")).toInt();
    return day;
}

} // namespace

// completeBaseName drops only the last suffix. For example, "cinta.txt" gives "cinta.estado.json"
// in the same directory.
QString FiscalMemoryFile::pathForTape(const QString &tapePath)
{
    const QFileInfo info(tapePath);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".estado.json"));
}

FiscalMemoryFile::Load FiscalMemoryFile::load(FiscalMemory &memory) const
{
    QFile file(m_path);
    if (!file.exists())
        return Load::Missing;
    // If the file exists but cannot be opened, json stays null. It is then handled like bad
    // content below.
    QJsonParseError error{};
    QJsonDocument json;
    if (file.open(QIODevice::ReadOnly))
        json = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    // A JSON array counts as unreadable as well as a parse error does.
    if (!json.isObject()) {
        // Kept aside rather than overwritten.
        const QString aside = m_path + QStringLiteral(".ilegible");
        // QFile::rename does not replace an existing file, so an older ".ilegible" copy is removed
        // first. Only the latest unreadable file is kept.
        QFile::remove(aside);
        QFile::rename(m_path, aside);
        qWarning().noquote() << "Impresora fiscal: memoria ilegible" << m_path << "- guardada como"
                             << aside;
        return Load::Unreadable;
    }

    const QJsonObject o = json.object();
    // Built in a local and moved in at the end, so the caller's memory changes only on a full
    // read. Absent keys keep FiscalMemory's defaults: zeros and an empty openKind.
    FiscalMemory read;
    const QJsonObject numbers = o.value(QStringLiteral("numeros")).toObject();
    for (auto it = numbers.constBegin(); it != numbers.constEnd(); ++it)
        read.lastNumbers.insert(it.key(), it.value().toInt());
    read.lastZ = o.value(QStringLiteral("ultimoZ")).toInt();
    read.lastX = o.value(QStringLiteral("ultimoX")).toInt();
    read.day = totalsFromJson(o.value(QStringLiteral("dia")).toObject());
    read.openKind = o.value(QStringLiteral("abierto")).toString();
    read.openNumber = o.value(QStringLiteral("abiertoNumero")).toInt();
    memory = std::move(read);
    return Load::Read;
}

QByteArray FiscalMemoryFile::serialize(const FiscalMemory &memory)
{
    QJsonObject numbers;
    for (auto it = memory.lastNumbers.cbegin(); it != memory.lastNumbers.cend(); ++it)
        numbers[it.key()] = it.value();
    const QJsonObject o{{QStringLiteral("numeros"), numbers},
                        {QStringLiteral("ultimoZ"), memory.lastZ},
                        {QStringLiteral("ultimoX"), memory.lastX},
                        {QStringLiteral("dia"), totalsToJson(memory.day)},
                        {QStringLiteral("abierto"), memory.openKind},
                        {QStringLiteral("abiertoNumero"), memory.openNumber}};
    // QJsonObject keeps its keys sorted, which is why equal memories serialize to equal bytes.
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

bool FiscalMemoryFile::save(const FiscalMemory &memory) const
{
    // The tape's directory may not exist yet; QSaveFile does not create it.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning().noquote() << "Impresora fiscal: no se pudo guardar" << m_path << ":"
                             << file.errorString();
        return false;
    }
    file.write(serialize(memory));
    // QSaveFile writes to a temporary file and renames it on commit. A failed write makes commit
    // fail and leaves the previous file as it was.
    if (!file.commit()) {
        qWarning().noquote() << "Impresora fiscal: no se pudo guardar" << m_path << ":"
                             << file.errorString();
        return false;
    }
    return true;
}

} // namespace sales
