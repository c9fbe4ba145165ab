#pragma once

#include <QHash>
#include <QWidget>
#include <memory>

class QLineEdit;

namespace Ui {
class Articulos;
}
namespace forms {
class RecordWindow;
}
namespace store {
class TableView;
}

namespace catalogue {

class NumberError;

// The article window "Articulos": creates, looks up, browses, changes and
// deletes articles. Its form (articulos_window.ui) holds the boxes, named
// as the record's boxes (Text1 code ... Text31, see articleFields()), Text17
// with the day's date, and the buttons "cmdArticulos" (picture button by
// Text1: the article picker), "cmdProveedores" (by Text3: the supplier
// picker), "cmdRubros" (by Text6: the category picker), "cmdAnterior" /
// "cmdSiguiente" (browse), "cmdAgregar" ("2 = &Agregar"), "cmdBorrar",
// "cmdGrabar", "cmdCerrar". Lookup, browsing, the code proposal, the save
// and the delete are the shared record-window behaviour (forms::RecordWindow).
//
// A new article and every save close the window and open it again through
// ui::openWindow("Articulos", 1600, 0); the new window proposes the code
// (CrearArticulo) in the first case.
//
// The routines below are the window's entry points; the article pickers call
// CrearArticulo, BuscarEntrada and BorrarArticulo by name
// (QMetaObject::invokeMethod) after putting a code into Text1.
class Articulos : public QWidget {
    Q_OBJECT
public:
    // Opens the articles file of the current database folder (throws
    // store::StoreError when it cannot) with the keyed and ordered views.
    explicit Articulos(QWidget *parent = nullptr);
    ~Articulos() override;

    // Empties every box except the date box.
    Q_INVOKABLE void Blanquear();
    // Copies the keyed view's current record into the boxes; an empty field
    // leaves its box as it is. Amounts show with two decimals.
    Q_INVOKABLE void CargaDesdeBaseDatos();
    // The same from the ordered view's current record.
    Q_INVOKABLE void CargaDesdeBaseDatos2();
    // Seeks Text1 (index "art"): found, shows the article; not found, the
    // message "Articulo no encontrado en la Base de Datos" and empty boxes.
    // Nothing with an empty Text1.
    Q_INVOKABLE void BuscarEntrada();
    // Seeks Text1 as a bar code (index "cod"); found: shows the article and
    // goes to Text2; not found: the message and empty boxes.
    Q_INVOKABLE void BuscoArticuloPorCodigoBarra();
    // Empties the boxes and proposes the next free code in Text1; focus to
    // Text2. Nothing is stored yet.
    Q_INVOKABLE void CrearArticulo();
    // Price formation over the boxes. Return false (after telling the
    // operator which box holds a text that is not a number, and putting the
    // focus there) when a box is not a number; nothing is written then.
    Q_INVOKABLE bool GenerarPrecios();
    Q_INVOKABLE bool CalculoNeto1();
    Q_INVOKABLE bool CalculoNeto2();
    Q_INVOKABLE bool CalculoNeto3();
    Q_INVOKABLE bool CalculoNeto4();
    // "0" into each empty box of Text8, Text9, Text11-13 and Text20-25.
    Q_INVOKABLE void VerificarBlancos();
    // Shows the article of Text1 and asks whether to delete it.
    Q_INVOKABLE void BorrarArticulo();

    // The buttons' actions.
    void Grabar();
    void Borrar();
    void Agregar();
    void Anterior();
    void Siguiente();

    QLineEdit *box(const QString &name) const;

private:
    void setupBoxes();
    void setupKeys();
    void showRecord(const store::TableView &record);
    // CargaBaseDatos: VerificarBlancos, then the 28 fields into `record`
    // (being added or edited).
    void CargaBaseDatos(store::TableView &record);
    bool calculoNeto(int list);
    // Seeks `key` with `index`; found, the keyed view stands on that
    // article, by its code. Shows nothing.
    bool seekBy(const QString &index, const QString &key);
    void lookupByCode();
    void lookupByShortCode();
    void lookupBarcodeBox();
    void openArticlePicker();
    void openSupplierPicker();
    void openCategoryPicker();
    bool showNumberError(const NumberError &error);
    // Closes this window and opens it again; returns the new window (nullptr
    // when no main window opens it).
    QWidget *reopen();
    QHash<QString, QString> boxTexts() const;
    void setBoxTexts(const QHash<QString, QString> &texts);

    std::unique_ptr<Ui::Articulos> m_ui;
    std::unique_ptr<forms::RecordWindow> m_record;
    QHash<QString, QLineEdit *> m_boxes;
};

} // namespace catalogue
