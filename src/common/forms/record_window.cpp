/*
 * Gives a maintenance window its record handling over one table: lookup, code proposal, save,
 * delete after a Yes/No question, and browsing that wraps round. It keeps two views on the same
 * table. The keyed view serves lookups, saves and deletes and is left on the code index; the
 * ordered view serves only browsing, so a lookup never moves the browse position. The window's
 * boxes are reached only through the hooks.
 */
#include "record_window.h"

#include "common/services.h"
#include "store/database_folder.h"
#include "store/record_store.h"

namespace forms {

namespace {
const QString kError = QStringLiteral("Error");
const QString kMensaje = QStringLiteral("Mensaje");
}

RecordWindow::RecordWindow(const QString &fileName, store::CodedTable table, RecordTexts texts, RecordHooks hooks)
    : m_table(std::move(table)), m_texts(std::move(texts)), m_hooks(std::move(hooks))
{
    // The views hold references into this database; m_db is declared before them, so it is
    // destroyed after them.
    m_db = store::DatabaseFolder::current().open(fileName);
    m_keyed = std::make_unique<store::TableView>(*m_db, m_table.table);
    m_keyed->setIndex(m_table.codeIndex);
    m_ordered = std::make_unique<store::TableView>(*m_db, m_table.table);
    m_ordered->setIndex(m_table.codeIndex);
    // Browsing moves from here, so the first forward step reaches the second record.
    m_ordered->moveFirst();
}

// Defined here, where the store types are complete, because the header only forward-declares them
// for the unique_ptr members.
RecordWindow::~RecordWindow() = default;

bool RecordWindow::lookUp(const QString &index, const QString &key)
{
    // A null key (the default) takes the code box. An empty but non-null key stays empty and
    // returns false without touching the boxes.
    const QString wanted = key.isNull() ? m_hooks.code() : key;
    if (wanted.isEmpty())
        return false;
    m_keyed->setIndex(index.isEmpty() ? m_table.codeIndex : index);
    const bool found = m_keyed->seek(wanted);
    if (!found)
        services::inform(kError, m_texts.notFound);
    m_hooks.blanquear();
    m_proposed.clear();
    if (!found) {
        // Puts the code index back so that save and delete still seek by code after a failed
        // lookup on another index.
        m_keyed->setIndex(m_table.codeIndex);
        return false;
    }
    m_hooks.show(*m_keyed, true);
    // Saves and deletes go by the code: the view stands on the record shown
    // by its code whatever index found it.
    if (m_keyed->index() != m_table.codeIndex) {
        // The code is read before the index changes, because the seek on the code index must land
        // on this same record.
        const QString foundCode = m_keyed->value(m_table.codeField);
        m_keyed->setIndex(m_table.codeIndex);
        m_keyed->seek(foundCode);
    }
    return true;
}

QString RecordWindow::propose()
{
    m_hooks.blanquear();
    // A separate view, so computing the next code does not move the keyed view off its record.
    store::TableView all(*m_db, m_table.table);
    all.setIndex(m_table.codeIndex);
    m_proposed = store::nextCode(all, m_table.codeField, m_table.codePattern);
    m_hooks.setCode(m_proposed);
    return m_proposed;
}

RecordWindow::Saved RecordWindow::save()
{
    Saved saved;
    const QString code = m_hooks.code();
    if (code.isEmpty())
        return saved;
    // m_proposed tells the store whether this code was the proposed one. If the call throws, the
    // proposal is kept and no message appears.
    saved.outcome = store::saveUnderCode(*m_db, m_table, code, m_proposed, m_hooks.write);
    saved.saved = true;
    m_proposed.clear();
    if (saved.outcome.codeTaken) {
        m_hooks.setCode(saved.outcome.code);
        services::inform(QStringLiteral("Informacion"), m_texts.codeTaken.arg(code, saved.outcome.code));
    }
    m_keyed->setIndex(m_table.codeIndex);
    m_keyed->seek(saved.outcome.code);
    services::exclaim(QStringLiteral("Guardar"), m_texts.saved);
    return saved;
}

void RecordWindow::deleteButton()
{
    if (m_hooks.code().isEmpty()) {
        services::critical(kError, m_texts.deleteWithoutCode);
        return;
    }
    removeWithQuestion();
    m_hooks.blanquear();
}

bool RecordWindow::removeWithQuestion()
{
    const QString code = m_hooks.code();
    if (code.isEmpty())
        return false;
    m_keyed->setIndex(m_table.codeIndex);
    if (!m_keyed->seek(code)) {
        // An empty deleteNotFound falls back to notFound.
        services::inform(kError, m_texts.deleteNotFound.isEmpty() ? m_texts.notFound : m_texts.deleteNotFound);
        m_hooks.blanquear();
        return false;
    }
    m_hooks.blanquear();
    m_proposed.clear();
    // The record is shown so that the name hook returns its name for the question.
    m_hooks.show(*m_keyed, true);
    // On No the record stays shown; deleteButton empties the boxes afterwards anyway.
    if (!services::askYesNo(m_texts.deleteTitle + code, m_texts.deleteQuestion + m_hooks.name(),
                            services::Icon::Critical))
        return false;
    // Deletes only when the code is still found at this point.
    if (m_keyed->seek(code))
        m_keyed->deleteCurrent();
    m_keyed->moveFirst();
    m_hooks.blanquear();
    return true;
}

void RecordWindow::browse(bool forward)
{
    if (forward) {
        m_ordered->moveNext();
        // For example, from the last record a forward step reaches end of file, the message
        // appears, and the view returns to the first record.
        if (m_ordered->eof()) {
            services::exclaim(kMensaje, m_texts.endOfFile);
            m_ordered->moveFirst();
        }
    } else {
        m_ordered->movePrevious();
        if (m_ordered->bof()) {
            services::exclaim(kMensaje, m_texts.beginOfFile);
            m_ordered->moveLast();
        }
    }
    m_hooks.blanquear();
    m_proposed.clear();
    // On an empty table nothing is shown and the boxes stay empty.
    if (m_ordered->hasRecord())
        m_hooks.show(*m_ordered, false);
}

} // namespace forms
