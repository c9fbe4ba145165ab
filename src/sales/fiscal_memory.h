#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QtGlobal>

// What the emulated fiscal printer remembers across restarts (its fiscal
// memory), and the small JSON file next to the tape that holds it.
namespace sales {

// The day's totals since the last Z close.
struct FiscalDayTotals {
    int salesDocuments = 0;    // tickets and facturas closed
    qint64 salesCents = 0;     // their totals, VAT included
    int creditNotes = 0;       // credit notes closed
    qint64 creditCents = 0;    // their totals, VAT included
    int nonFiscalDocuments = 0;
};

struct FiscalMemory {
    QMap<QString, int> lastNumbers; // last document number per kind ("TICKET", "FACTURA A", ...)
    int lastZ = 0;
    int lastX = 0;
    FiscalDayTotals day;
    QString openKind; // the document open at the moment, if any
    int openNumber = 0;
};

// The memory file: "<tape base name>.estado.json" beside the tape. Writes
// replace the file whole (a crash leaves the old or the new content).
class FiscalMemoryFile {
public:
    explicit FiscalMemoryFile(const QString &path) : m_path(path) {}
    static QString pathForTape(const QString &tapePath);

    const QString &path() const { return m_path; }

    enum class Load { Missing, Read, Unreadable };
    // Reads the memory into memory (untouched unless Read). An unreadable
    // file is renamed to "<path>.ilegible", so that the next save does not
    // overwrite it, and warned about on the error stream.
    Load load(FiscalMemory &memory) const;
    // Replaces the file; false (with a warning) when it cannot be written.
    bool save(const FiscalMemory &memory) const;

    // The file's content for memory; equal memories give equal bytes.
    static QByteArray serialize(const FiscalMemory &memory);

private:
    QString m_path;
};

} // namespace sales
