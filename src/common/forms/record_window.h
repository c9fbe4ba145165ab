#pragma once

#include "store/codes.h"

#include <QString>
#include <functional>
#include <memory>

namespace store {
class Database;
class TableView;
}

namespace forms {

// The texts one maintenance window shows, exactly as the operator reads
// them. Titles are fixed: "Error" for a code not found or missing, "Guardar"
// after a save, "Mensaje" at either end of the file.
struct RecordTexts {
    QString notFound;            // "Cliente no encontrado en la Base de Datos"
    QString deleteNotFound;      // the same for a delete, where it differs; empty: notFound
    QString saved;               // "Cliente Guardado, Precione Aceptar para Continuar"
    // The two end-of-file messages the maintenance windows share; a window
    // with its own wording sets them.
    QString beginOfFile = QStringLiteral("Cominezo del Archivo, Aceptar para ir al Ultimo Registro");
    QString endOfFile = QStringLiteral("Fin del Archivo, Aceptar para ir al Primer Registro");
    QString deleteTitle;         // "Eliminar Cliente --> ", the code follows
    QString deleteQuestion;      // "¿Confirme la Eliminación del Cliente? --> ", the name follows
    QString deleteWithoutCode;   // "Debe poner el Codigo del Cliente a Borrar"
    // Told before the save message when another workstation stored a record
    // under the proposed code meanwhile; %1 is the proposed code, %2 the
    // code the record was stored under.
    QString codeTaken;
};

// What the window itself does; the behaviour calls these.
struct RecordHooks {
    std::function<void()> blanquear;                               // empty the boxes
    std::function<void(const store::TableView &, bool keyed)> show; // CargaDesdeBaseDatos (keyed) / ...2 (ordered)
    std::function<QString()> code;                                 // the code box's text
    std::function<void(const QString &)> setCode;
    std::function<QString()> name;                                 // the name the delete question shows
    std::function<void(store::TableView &)> write;                 // CargaBaseDatos, into the record added or edited
};

// The behaviour the maintenance windows share (articles, customers,
// suppliers ...): lookup by code with the not-found message, browsing the
// ordered view with the two end-of-file messages, the code proposal, the
// save that decides between adding and changing by seeking the code when it
// saves (under the next free code when another workstation took the
// proposed one), and the delete with its Yes/No question. The window keeps
// its boxes and routines; this object keeps the file, the keyed view (index
// on the code) and the ordered view, and the messages.
class RecordWindow {
public:
    // Opens `fileName` of the current database folder with a keyed and an
    // ordered view of the table. Throws store::StoreError when it cannot.
    RecordWindow(const QString &fileName, store::CodedTable table, RecordTexts texts, RecordHooks hooks);
    ~RecordWindow();
    RecordWindow(const RecordWindow &) = delete;
    RecordWindow &operator=(const RecordWindow &) = delete;

    store::Database &database() const { return *m_db; }
    store::TableView &keyed() const { return *m_keyed; }
    store::TableView &ordered() const { return *m_ordered; }
    const store::CodedTable &table() const { return m_table; }

    // BuscarEntrada: with a non-empty key, seeks it on `index` (default: the
    // code index; the key defaults to the code box). Found: blanquear, then
    // show the keyed record; not found: the not-found message, then
    // blanquear. Returns whether a record is shown; an empty key does
    // nothing and returns false.
    bool lookUp(const QString &index = {}, const QString &key = {});

    // Crear...: blanquear, then the next code into the code box; a save under
    // exactly this code adds a new record. Returns the code.
    QString propose();
    // The code propose() put in the box, until a save, lookup or browse.
    const QString &proposedCode() const { return m_proposed; }
    void forgetProposal() { m_proposed.clear(); }

    struct Saved {
        bool saved = false;          // false: empty code, nothing done
        store::SaveUnderCode outcome;
    };
    // Grabar: nothing with an empty code. Otherwise stores the boxes under
    // the code (write hook) in one transaction; when the proposed code was
    // taken meanwhile, the record goes under the next free code, the code
    // box shows it and the operator is told; then the save message. The
    // keyed view stands on the saved record. Throws what the store or the
    // write hook throws (nothing stored then, no message).
    Saved save();

    // The "&Borrar" button: with an empty code, the message that a code is
    // needed; otherwise removeWithQuestion(), then blanquear.
    void deleteButton();
    // Borrar...: seeks the code (not found: the message, blanquear, false);
    // shows the record so that its name is on screen; asks (the default
    // answer and Escape are No). Yes: deletes it, the keyed view goes to its
    // first record, blanquear; returns true.
    bool removeWithQuestion();

    // The browse buttons: the ordered view's next or previous record, round
    // to the other end with the end-of-file message; blanquear, then show it.
    void browse(bool forward);

private:
    std::unique_ptr<store::Database> m_db;
    std::unique_ptr<store::TableView> m_keyed;
    std::unique_ptr<store::TableView> m_ordered;
    store::CodedTable m_table;
    RecordTexts m_texts;
    RecordHooks m_hooks;
    QString m_proposed;
};

} // namespace forms
