/*
 * Command runs one statement, looked up once by its text, with positional values inside a
 * WriteScope; the named file is matched ignoring case, and the last match wins.
 */
#include "record_store.h"

#include "engine.h"

#include <QDate>

namespace store {

Command::Command(Database &db, const QString &statementText, const QString &fileName)
    : m_db(db.impl()), m_id(m_db.statementId(statementText))
{
    if (fileName.isEmpty())
        return;
    for (int i = 0; i < int(m_db.files.size()); ++i)
        if (m_db.files[size_t(i)].fileName.compare(fileName, Qt::CaseInsensitive) == 0)
            m_file = i;
}

Command::~Command() = default;

long long Command::run(const QVariantList &values)
{
    WriteScope scope(m_db);
    long long written = 0;
    {
        Statement q(m_db, m_id, m_file);
        for (int i = 0; i < values.size(); ++i) {
            const QVariant &v = values[i];
            // Dates go in as ISO text; an invalid date binds null.
            if (v.typeId() == QMetaType::QDate)
                q.bind(i + 1, v.toDate().isValid() ? QVariant(v.toDate().toString(Qt::ISODate)) : QVariant());
            else
                q.bind(i + 1, v);
        }
        while (q.step()) {
        }
        written = q.changes();
    }
    scope.commit();
    // Counted only after the commit, so a failed run leaves both counters unchanged.
    ++m_db.localWrites;
    ++g_processWrites;
    return written;
}

} // namespace store
