/*
 * Implements the article window: 28 boxes holding one article record, with key-driven lookups,
 * price formation, and buttons to save, delete and browse. Record work goes through
 * forms::RecordWindow, which calls back into the window through hooks to blank the boxes, show a
 * record, read and set the code, read the name and write a record. Boxes are found by name through
 * m_boxes and matched to fields by articleFields. Their texts travel as an ArticleTexts hash
 * between the boxes and the rules of article_rules. Saving and adding an article close the window
 * and open it again through reopen.
 */
#include "articulos_window.h"
#include "ui_articulos_window.h"

#include "article_code_box.h"
#include "article_picker.h"
#include "article_rules.h"
#include "rubro_pickers.h"

#include "common/formats.h"
#include "common/forms/record_window.h"
#include "common/services.h"
#include "common/ui/fields.h"
#include "common/ui/forms.h"
#include "common/ui/window_opener.h"
#include "store/catalogue.h"
#include "store/record_store.h"
#include "suppliers/cons_lista_proveedor_a.h"

#include <QLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>

namespace catalogue {

namespace {

// The messages RecordWindow shows for this table. codeTaken carries two placeholders, %1 and %2.
forms::RecordTexts articleTexts()
{
    forms::RecordTexts t;
    t.notFound = QStringLiteral("Articulo no encontrado en la Base de Datos");
    t.saved = QStringLiteral("Articulo Guardado, Precione Aceptar para Continuar");
    t.deleteTitle = QStringLiteral("Eliminar Articulo --> ");
    t.deleteQuestion = QStringLiteral("¿Confirme la Eliminación del Articulo? --> ");
    t.deleteWithoutCode = QStringLiteral("Debe poner el Codigo del Articulo a Borrar");
    t.codeTaken = QStringLiteral("Otra estación guardó un artículo con el código %1 mientras se cargaba este. "
                                 "El artículo se guardó con el código %2.");
    return t;
}

// The boxes in the window's order: Enter, Up and Down follow it.
const char *const kOrder[] = {"Text1",  "Text2",  "Text15", "Text3",  "Text4",  "Text5",  "Text16",
                              "Text6",  "Text7",  "Text8",  "Text9",  "Text10", "Text11", "Text12",
                              "Text13", "Text14", "Text20", "Text21", "Text22", "Text23", "Text24",
                              "Text25", "Text26", "Text27", "Text28", "Text29", "Text30", "Text31"};

// What a box does with typed keys and clicks: every box turns letters to
// upper case but the bar code box; "." stays a "." in the names and the
// codes typed as text; a click selects the whole text but in the short code
// and the bar code boxes.
ui::FieldOptions fieldOptions(const QString &name)
{
    // These five boxes get .comma false; every other box gets it true.
    static const QStringList keepDot{"Text2", "Text15", "Text4", "Text7", "Text16"};
    static const QStringList clickPlaces{"Text15", "Text16"};
    // Text16, the bar code box, is the only box not turned to upper case.
    return {.upper = name != QLatin1String("Text16"),
            .comma = !keepDot.contains(name),
            .selectOnClick = !clickPlaces.contains(name)};
}

} // namespace

Articulos::Articulos(QWidget *parent) : QWidget(parent), m_ui(std::make_unique<Ui::Articulos>())
{
    // setupUi comes first, because the icons, the hooks and setupBoxes all use the generated
    // widgets.
    m_ui->setupUi(this);
    m_ui->cmdArticulos->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_ui->cmdProveedores->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_ui->cmdRubros->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_ui->cmdAnterior->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    m_ui->cmdSiguiente->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));

    // The show hook ignores its bool argument. The write hook goes through CargaBaseDatos, so
    // blanks are filled on screen before the record is written.
    forms::RecordHooks hooks;
    hooks.blanquear = [this] { Blanquear(); };
    hooks.show = [this](const store::TableView &record, bool) { showRecord(record); };
    hooks.code = [this] { return m_ui->Text1->text(); };
    hooks.setCode = [this](const QString &code) { m_ui->Text1->setText(code); };
    hooks.name = [this] { return m_ui->Text2->text(); };
    hooks.write = [this](store::TableView &record) { CargaBaseDatos(record); };
    m_record = std::make_unique<forms::RecordWindow>(store::files::Articulos, articleTable(), articleTexts(),
                                                     std::move(hooks));

    // setupBoxes must run before the Blanquear call below, because Blanquear only clears the boxes
    // listed in m_boxes.
    setupBoxes();
    setupKeys();
    connect(m_ui->cmdArticulos, &QPushButton::clicked, this, &Articulos::openArticlePicker);
    connect(m_ui->cmdProveedores, &QPushButton::clicked, this, &Articulos::openSupplierPicker);
    connect(m_ui->cmdRubros, &QPushButton::clicked, this, &Articulos::openCategoryPicker);
    connect(m_ui->cmdAnterior, &QPushButton::clicked, this, &Articulos::Anterior);
    connect(m_ui->cmdSiguiente, &QPushButton::clicked, this, &Articulos::Siguiente);
    connect(m_ui->cmdAgregar, &QPushButton::clicked, this, &Articulos::Agregar);
    connect(m_ui->cmdBorrar, &QPushButton::clicked, this, &Articulos::Borrar);
    connect(m_ui->cmdGrabar, &QPushButton::clicked, this, &Articulos::Grabar);
    connect(m_ui->cmdCerrar, &QPushButton::clicked, this, &QWidget::close);

    Blanquear();
    // Blanquear skips Text17, so the date set here stays through every later blanking.
    m_ui->Text17->setText(fmt::formatDate(services::today()));
    ui::prepareForm(this);
    // The form's size is fixed from here on, before the main window frames
    // it (a fixed window gets a frame without minimise and maximise).
    ensurePolished();
    layout()->activate();
}

Articulos::~Articulos() = default;

QLineEdit *Articulos::box(const QString &name) const
{
    // An unknown name yields nullptr, and callers use the result without checking it.
    return m_boxes.value(name);
}

void Articulos::setupBoxes()
{
    QList<QWidget *> ring;
    for (const char *name : kOrder) {
        auto *edit = findChild<QLineEdit *>(QLatin1String(name));
        // The assert only acts in debug builds; in release builds a missing box would fail later,
        // at the first use of the null pointer.
        Q_ASSERT(edit);
        const QString boxName = edit->objectName();
        ui::setupField(edit, fieldOptions(boxName));
        m_boxes.insert(boxName, edit);
        ring << edit;
    }
    // Text17, the date box, is reachable by name but gets no field options and stays out of the
    // Up/Down ring.
    m_boxes.insert(m_ui->Text17->objectName(), m_ui->Text17);
    ui::upDownRing(ring);
}

void Articulos::setupKeys()
{
    // The code box gets its own key handler: bar code lookup at 13 characters, lookup on Enter,
    // the article picker on Escape and a new article on "2".
    setupCodeBoxKeys(m_ui->Text1, {.barcode = [this] { BuscoArticuloPorCodigoBarra(); },
                                   .enter = [this] { lookupByCode(); },
                                   .escape = [this] { openArticlePicker(); },
                                   .newArticle = [this] { Agregar(); }});
    ui::onKey(m_ui->Text15, Qt::Key_Return, [this] { lookupByShortCode(); });
    ui::onKey(m_ui->Text16, Qt::Key_Return, [this] { lookupBarcodeBox(); });
    ui::onKey(m_ui->Text3, Qt::Key_Escape, [this] { openSupplierPicker(); });
    ui::onKey(m_ui->Text6, Qt::Key_Escape, [this] { openCategoryPicker(); });

    // Enter moves on along the order, except where a box does more.
    for (const auto &[from, to] : {std::pair{m_ui->Text2, m_ui->Text15}, {m_ui->Text3, m_ui->Text4},
                                   {m_ui->Text4, m_ui->Text5},   {m_ui->Text5, m_ui->Text16},
                                   {m_ui->Text6, m_ui->Text7},   {m_ui->Text7, m_ui->Text8},
                                   {m_ui->Text8, m_ui->Text9},   {m_ui->Text9, m_ui->Text10},
                                   {m_ui->Text10, m_ui->Text11}, {m_ui->Text11, m_ui->Text12},
                                   {m_ui->Text12, m_ui->Text13}, {m_ui->Text13, m_ui->Text14},
                                   {m_ui->Text14, m_ui->Text20}, {m_ui->Text20, m_ui->Text21},
                                   {m_ui->Text22, m_ui->Text23}, {m_ui->Text23, m_ui->Text24},
                                   {m_ui->Text25, m_ui->Text26}, {m_ui->Text28, m_ui->Text29}})
        ui::enterMovesTo(from, to);

    // The VAT box of a list forms that list's final price; the margin and
    // VAT boxes of lists 3 and 4 turn empty into "0" first.
    struct ListKeys {
        QLineEdit *margin, *vat, *net;
        int list;
        bool zeroIfEmpty;
    };
    const ListKeys lists[] = {{m_ui->Text20, m_ui->Text21, m_ui->Text22, 1, false},
                              {m_ui->Text23, m_ui->Text24, m_ui->Text25, 2, false},
                              {m_ui->Text26, m_ui->Text27, m_ui->Text28, 3, true},
                              {m_ui->Text29, m_ui->Text30, m_ui->Text31, 4, true}};
    // Each handler captures its ListKeys by value, because the lists array is local and is gone by
    // the time any key is pressed.
    auto zeroIfEmpty = [](QLineEdit *e) {
        if (e->text().isEmpty())
            e->setText(QStringLiteral("0"));
    };
    for (const ListKeys &l : lists) {
        if (l.zeroIfEmpty)
            ui::onKey(l.margin, Qt::Key_Return, [l, zeroIfEmpty] {
                zeroIfEmpty(l.margin);
                ui::focusAndSelect(l.vat);
            });
        // calculoNeto returns false after a NumberError, once it has reported the error and
        // focused the bad box. Only on success does focus move to the final price box. Example:
        // Enter in an empty Text27 sets it to "0", forms list 3's price into Text28 and focuses
        // Text28.
        ui::onKey(l.vat, Qt::Key_Return, [this, l, zeroIfEmpty] {
            if (l.zeroIfEmpty)
                zeroIfEmpty(l.vat);
            if (calculoNeto(l.list))
                ui::focusAndSelect(l.net);
        });
    }
    // Enter in the last final price box moves to the save button instead of wrapping to the first
    // box.
    ui::onKey(m_ui->Text31, Qt::Key_Return, [this] { m_ui->cmdGrabar->setFocus(Qt::OtherFocusReason); });
}

// ---------------------------------------------------------------------------
// Boxes <-> texts

QHash<QString, QString> Articulos::boxTexts() const
{
    // Every one of the 28 fields is included, empty ones too, unlike readArticle.
    ArticleTexts texts;
    for (const ArticleField &f : articleFields())
        texts.insert(f.field, box(f.box)->text());
    return texts;
}

void Articulos::setBoxTexts(const QHash<QString, QString> &texts)
{
    // A field missing from the hash clears its box.
    for (const ArticleField &f : articleFields())
        box(f.box)->setText(texts.value(f.field));
}

void Articulos::Blanquear()
{
    // Text17, the date box, is kept, so it shows the same date for the window's whole life.
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        if (it.value() != m_ui->Text17)
            it.value()->clear();
}

void Articulos::showRecord(const store::TableView &record)
{
    // Without a record nothing changes. Fields stored empty leave their box as it was, so callers
    // that want a clean screen blank it first, as lookupBarcodeBox does.
    if (!record.hasRecord())
        return;
    const ArticleTexts texts = readArticle(record);
    for (const ArticleField &f : articleFields())
        if (texts.contains(f.field))
            box(f.box)->setText(texts.value(f.field));
}

void Articulos::CargaDesdeBaseDatos()
{
    showRecord(m_record->keyed());
}

void Articulos::CargaDesdeBaseDatos2()
{
    showRecord(m_record->ordered());
}

// ---------------------------------------------------------------------------
// Lookups

void Articulos::BuscarEntrada()
{
    m_record->lookUp();
}

void Articulos::BuscoArticuloPorCodigoBarra()
{
    // The text of the code box is sought by the "cod" index; on a match the focus goes to the
    // description box.
    if (m_record->lookUp(QStringLiteral("cod"), m_ui->Text1->text()))
        ui::focusAndSelect(m_ui->Text2);
}

void Articulos::lookupByCode()
{
    if (m_record->lookUp())
        ui::focusAndSelect(m_ui->Text2);
}

bool Articulos::seekBy(const QString &index, const QString &key)
{
    // The view is switched to `index`, searched for `key`, then always switched back to the code
    // index. The code found there is sought again, so on success `keyed` stands on the found
    // article under its usual index for CargaDesdeBaseDatos. On failure the second seek is
    // skipped.
    store::TableView &keyed = m_record->keyed();
    keyed.setIndex(index);
    const bool found = keyed.seek(key);
    const QString code = found ? keyed.value(articleTable().codeField) : QString();
    keyed.setIndex(articleTable().codeIndex);
    return found && keyed.seek(code);
}

// One blank moves on; any other text is sought as a short code, the empty
// one included (it finds the first article without a short code).
void Articulos::lookupByShortCode()
{
    const QString sigla = m_ui->Text15->text();
    if (sigla == QLatin1String(" ")) {
        ui::focusAndSelect(m_ui->Text3);
        return;
    }
    if (!sigla.isEmpty()) {
        if (m_record->lookUp(QStringLiteral("sig"), sigla))
            ui::focusAndSelect(m_ui->Text2);
        return;
    }
    // The empty short code cannot go through lookUp with a key, so it is sought through seekBy.
    // The boxes are blanked and the proposal forgotten even when nothing is found, after the
    // message.
    const bool found = seekBy(QStringLiteral("sig"), sigla);
    if (!found)
        services::inform(QStringLiteral("Error"), articleTexts().notFound);
    Blanquear();
    m_record->forgetProposal();
    if (!found)
        return;
    CargaDesdeBaseDatos();
    ui::focusAndSelect(m_ui->Text2);
}

// A bar code of 13 characters shows its article; one that no article has
// leaves the box empty, without a message.
void Articulos::lookupBarcodeBox()
{
    // Only a text of exactly 13 characters is sought; any other length is left as typed.
    if (m_ui->Text16->text().size() != 13)
        return;
    if (!seekBy(QStringLiteral("cod"), m_ui->Text16->text())) {
        m_ui->Text16->clear();
        return;
    }
    Blanquear();
    m_record->forgetProposal();
    CargaDesdeBaseDatos();
}

// ---------------------------------------------------------------------------
// New code, prices, save

void Articulos::CrearArticulo()
{
    // CrearArticulo, BuscarEntrada and BorrarArticulo are called by name from the article picker,
    // and CrearArticulo also from Agregar. Renaming any of them breaks those calls only at run
    // time.
    m_record->propose();
    ui::focusAndSelect(m_ui->Text2);
}

bool Articulos::showNumberError(const NumberError &error)
{
    // The error's field is matched against articleFields, and its box gets the focus with its text
    // selected. The result is always false, so callers can return it directly.
    services::critical(QStringLiteral("Error"), error.message());
    for (const ArticleField &f : articleFields())
        if (f.field == error.field())
            ui::focusAndSelect(box(f.box));
    return false;
}

bool Articulos::GenerarPrecios()
{
    ArticleTexts texts = boxTexts();
    try {
        // The boxes change only after the price formation succeeds; on a NumberError they keep
        // their texts.
        generarPrecios(texts, m_ui->Text17->text());
    } catch (const NumberError &e) {
        return showNumberError(e);
    }
    setBoxTexts(texts);
    return true;
}

bool Articulos::calculoNeto(int list)
{
    // `list` must be 1 to 4, since it indexes this array directly: list 2 writes its result into
    // Text25.
    static const char *const netBoxes[] = {"Text22", "Text25", "Text28", "Text31"};
    try {
        const QString net = catalogue::calculoNeto(boxTexts(), list);
        box(QLatin1String(netBoxes[list - 1]))->setText(net);
    } catch (const NumberError &e) {
        return showNumberError(e);
    }
    return true;
}

bool Articulos::CalculoNeto1() { return calculoNeto(1); }
bool Articulos::CalculoNeto2() { return calculoNeto(2); }
bool Articulos::CalculoNeto3() { return calculoNeto(3); }
bool Articulos::CalculoNeto4() { return calculoNeto(4); }

void Articulos::VerificarBlancos()
{
    ArticleTexts texts = boxTexts();
    verificarBlancos(texts);
    setBoxTexts(texts);
}

void Articulos::CargaBaseDatos(store::TableView &record)
{
    // Blanks are filled in the boxes themselves, so the zeros written to the record also show on
    // screen.
    VerificarBlancos();
    writeArticle(record, boxTexts());
}

// Every box is checked and the prices formed before the file is touched; a
// box that is not a number is named and nothing is stored.
void Articulos::Grabar()
{
    // Without a code the save does nothing, and no message is shown.
    if (m_ui->Text1->text().isEmpty())
        return;
    ArticleTexts texts = boxTexts();
    try {
        prepareForSave(texts, m_ui->Text17->text());
    } catch (const NumberError &e) {
        showNumberError(e);
        return;
    }
    // The formed prices, the zeros and the date reach the boxes before the save, which writes the
    // record from the boxes through the write hook.
    setBoxTexts(texts);
    m_record->save();
    // After the save the window is closed and opened afresh.
    reopen();
}

// ---------------------------------------------------------------------------
// Delete

// The "&Borrar" button: a code is needed; after a No the article stays on
// screen.
void Articulos::Borrar()
{
    if (m_ui->Text1->text().isEmpty()) {
        services::critical(QStringLiteral("Error"), articleTexts().deleteWithoutCode);
        return;
    }
    BorrarArticulo();
}

void Articulos::BorrarArticulo()
{
    // No code check here: the picker calls this directly after putting the code in Text1.
    m_record->removeWithQuestion();
}

// ---------------------------------------------------------------------------
// Browsing

void Articulos::Anterior()
{
    m_record->browse(false);
}

void Articulos::Siguiente()
{
    m_record->browse(true);
}

// ---------------------------------------------------------------------------
// New article, pickers, reopening

void Articulos::Agregar()
{
    // The new article starts in the reopened window, which may be another widget than this one. A
    // failed reopen returns null and starts nothing.
    if (QWidget *fresh = reopen())
        QMetaObject::invokeMethod(fresh, "CrearArticulo");
}

QWidget *Articulos::reopen()
{
    // In the main window the frame is closed with the window, so that the
    // main window no longer counts this one as open.
    QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    (frame ? frame : static_cast<QWidget *>(this))->close();
    QWidget *fresh = ui::openWindow(QStringLiteral("Articulos"), 1600, 0);
    // The window opened may be this same widget again, in which case its state is reset by hand;
    // callers must use the returned pointer, not `this`.
    if (fresh == this) {
        // Opened again in place: start as a fresh window does.
        Blanquear();
        m_record->ordered().moveFirst();
    }
    return fresh;
}

void Articulos::openArticlePicker()
{
    // The picker is a child of this window and deletes itself when closed. open() shows it
    // window-modally and returns without waiting.
    auto *picker = new ArticlePicker(ArticlePickerKind::Lookup, this);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->open();
}

void Articulos::openSupplierPicker()
{
    suppliers::ConsListaProveedorA::openFor(this);
}

void Articulos::openCategoryPicker()
{
    RubroPicker::openFor(RubroPickerKind::Articulo, this);
}

} // namespace catalogue
