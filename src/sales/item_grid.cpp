/*
 * Builds the sales item grid and runs its keyboard flow. buildRows lays out the headings, a frame
 * of rows inside a clipping viewport, and a scroll bar; newCell and wireRow create each cell and
 * bind its keys; configure adds the hidden VAT cells and opens the articles table. Enter in a code
 * runs lookUpArticle, which fills the row, pauses while KeyHold keeps typed keys, and then calls
 * totalLine. totalLine validates and totals the line, sums all lines into the window's total
 * field, and moveOn scrolls to and focuses the next code. The event filter keeps the focused row
 * in view and rewrites keys typed into a mark.
 */
#include "sales/item_grid.h"

#include "catalogue/codigo_barras_ticket.h"
#include "common/formats.h"
#include "common/services.h"
#include "common/session.h"
#include "common/ui/fields.h"
#include "common/ui/pausa.h"
#include "common/ui/twips.h"
#include "sales/key_hold.h"
#include "store/database_folder.h"
#include "store/record_store.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace sales {

namespace {

// Layout in twips, as the rows were drawn: 240 twips apart in a frame 7575
// high, about sixteen of them visible in a viewport 3975 high.
constexpr int kRowPitch = 240;
// The frame is 3600 twips taller than the viewport, and moving it up by the scroll value shows the
// lower rows.
constexpr int kFrameHeight = 7575;
constexpr int kViewportHeight = 3975;
constexpr int kLabelWidth = 375;
constexpr int kScrollWidth = 255;
constexpr int kHeadingHeight = 240;

// Scroll bar: 0..3500, small step 270, page step 250 (about one row).
constexpr int kScrollMax = 3500;
constexpr int kScrollSmallStep = 270;
constexpr int kScrollPageStep = 250;

// One tenth of a second, used by Pausa, lookUpArticle and moveOn, while KeyHold keeps the keys
// typed meanwhile.
constexpr int kPauseMs = 100;
constexpr int kColumns = 8;

// A width of 0 marks a column that buildRows neither heads nor lays out; its cells exist only
// after addHiddenColumns creates them.
struct ColumnDef {
    const char *array;    // name of the field array
    const char *heading;  // column heading, empty for the hidden ones
    int width;            // twips
    Qt::Alignment align;
};

// Looked up by columnIndex, so entries must keep the order of the Column enum: Code, Description,
// Mark, Quantity, UnitPrice, Total, VatRate, NetPrice.
const ColumnDef kColumnDefs[kColumns] = {
    {"Text10", "Articulo:", 855, Qt::AlignLeft},
    {"Text11", "Descripcion:", 3975, Qt::AlignLeft},
    {"Text3", "Of:", 255, Qt::AlignHCenter},
    {"Text12", "Cant.:", 615, Qt::AlignRight},
    {"Text13", "Pre.Unit.:", 855, Qt::AlignRight},
    {"Text14", "Total:", 855, Qt::AlignRight},
    {"Text30", "", 0, Qt::AlignRight},
    {"Text31", "", 0, Qt::AlignRight},
};

int columnIndex(ItemGrid::Column c) { return static_cast<int>(c); }

// Stored on every cell so that eventFilter can recover the row and column of the field it watches.
const char *kRowProperty = "gridRow";
const char *kColumnProperty = "gridColumn";

} // namespace

// fields is indexed by columnIndex; an entry stays null for a zero-width column until
// addHiddenColumns fills it.
struct ItemGrid::Row {
    QLabel *label = nullptr;
    QLineEdit *fields[kColumns] = {};
};

// No articles view exists yet: m_articles is set only by configure(), which lookups and the
// pickers need first.
ItemGrid::ItemGrid(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ItemGrid"));
    m_keys = new KeyHold(this);
    buildRows();
}

ItemGrid::ItemGrid(ItemGridOptions options, QWidget *parent) : ItemGrid(parent)
{
    configure(std::move(options));
}

ItemGrid::~ItemGrid() = default;

void ItemGrid::configure(ItemGridOptions options)
{
    // Run again with vatColumns, addHiddenColumns skips cells that already exist; the database and
    // view are replaced, and index "art" is the default for lookups by article code.
    m_options = std::move(options);
    if (m_options.vatColumns)
        addHiddenColumns();
    m_articlesDb = store::DatabaseFolder::current().open(store::files::Articulos);
    m_articles = std::make_unique<store::TableView>(*m_articlesDb, QStringLiteral("Articulos"));
    m_articles->setIndex(QStringLiteral("art"));
}

QString ItemGrid::cellName(Column column, int row)
{
    // Builds the same name newCell gives a cell: (Quantity, 3) gives "Text12_3".
    return QString::fromLatin1(kColumnDefs[columnIndex(column)].array) + QLatin1Char('_') + QString::number(row);
}

void ItemGrid::buildRows()
{
    const QString gridRole = QStringLiteral("grid");

    // Headings over the visible columns.
    int x = kLabelWidth;
    auto *itHeading = new QLabel(QStringLiteral("It."), this);
    itHeading->setGeometry(0, 0, ui::twips(kLabelWidth), ui::twipsY(kHeadingHeight));
    std::vector<int> left(kColumns, 0);
    for (int c = 0; c < kColumns; ++c) {
        const ColumnDef &def = kColumnDefs[c];
        if (def.width == 0)
            continue;
        left[size_t(c)] = x;
        auto *heading = new QLabel(QString::fromUtf8(def.heading), this);
        heading->setGeometry(ui::twips(x), 0, ui::twips(def.width), ui::twipsY(kHeadingHeight));
        x += def.width;
    }
    // 6930 + 855 = 7785 twips, the width of the rows and the left edge of the scroll bar.
    const int rowsWidth = x;

    m_viewport = new QWidget(this);
    m_viewport->setObjectName(QStringLiteral("Viewport1"));
    // The viewport is the frame's parent and clips it, so only the part of the frame inside the
    // viewport's geometry is shown.
    m_viewport->setGeometry(0, ui::twipsY(kHeadingHeight), ui::twips(rowsWidth), ui::twipsY(kViewportHeight));
    m_frame = new QWidget(m_viewport);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    m_frame->setGeometry(0, 0, ui::twips(rowsWidth), ui::twipsY(kFrameHeight));
    // An opaque frame is moved by shifting what is already drawn: scrolling
    // repaints only the row that comes into view.
    m_frame->setAutoFillBackground(true);

    m_scroll = new QScrollBar(Qt::Vertical, this);
    m_scroll->setObjectName(QStringLiteral("VScroll1"));
    // Scroll values are frame offsets in twips: valueChanged moves the frame up by twipsY(value),
    // and ensureVisible compares values with kRowPitch * row.
    m_scroll->setRange(0, kScrollMax);
    m_scroll->setSingleStep(kScrollSmallStep);
    m_scroll->setPageStep(kScrollPageStep);
    // Click focus keeps Tab from stopping on the bar; moveOn gives it the focus directly when it
    // pages down.
    m_scroll->setFocusPolicy(Qt::ClickFocus);
    m_scroll->setGeometry(ui::twips(rowsWidth), ui::twipsY(kHeadingHeight), ui::twips(kScrollWidth),
                          ui::twipsY(kViewportHeight));
    m_scroll->raise();
    connect(m_scroll, &QScrollBar::valueChanged, this,
            [this](int value) { m_frame->move(0, -ui::twipsY(value)); });

    m_rows.resize(kGridRows);
    for (int r = 0; r < kGridRows; ++r) {
        Row &row = m_rows[size_t(r)];
        // Each height is the difference of two converted tops, so rounding in twipsY leaves no gap
        // or overlap between rows.
        const int y = ui::twipsY(kRowPitch * r);
        const int h = ui::twipsY(kRowPitch * (r + 1)) - y;
        row.label = new QLabel(QString::number(r + 1), m_frame);
        row.label->setObjectName(QStringLiteral("It_%1").arg(r));
        row.label->setProperty("torviRole", gridRole);
        row.label->setGeometry(0, y, ui::twips(kLabelWidth), h);
        for (int c = 0; c < kColumns; ++c) {
            const ColumnDef &def = kColumnDefs[c];
            if (def.width == 0)
                continue;
            QLineEdit *f = newCell(r, c);
            f->setGeometry(ui::twips(left[size_t(c)]), y, ui::twips(def.width), h);
            row.fields[c] = f;
        }
        // Called once the row's visible cells exist, since it dereferences each of them.
        wireRow(r);
    }
    // 7785 + 255 = 8040 twips wide and 240 + 3975 = 4215 high.
    setFixedSize(ui::twips(rowsWidth + kScrollWidth), ui::twipsY(kHeadingHeight + kViewportHeight));
}

QLineEdit *ItemGrid::newCell(int r, int c)
{
    const ColumnDef &def = kColumnDefs[c];
    auto *f = new QLineEdit(m_frame);
    f->setObjectName(QString::fromLatin1(def.array) + QLatin1Char('_') + QString::number(r));
    // The row and column properties, together with m_frame as the parent, are what eventFilter
    // checks before it acts on a field.
    f->setProperty(kRowProperty, r);
    f->setProperty(kColumnProperty, c);
    f->setProperty("torviRole", QStringLiteral("grid"));
    f->setAlignment(def.align | Qt::AlignVCenter);
    f->setTextMargins(1, 0, 1, 0);
    return f;
}

void ItemGrid::addHiddenColumns()
{
    // Hidden cells only receive text from the code (VAT rate on lookup, net price on total), and
    // the filter is installed so they are handled like the others.
    for (int r = 0; r < kGridRows; ++r) {
        Row &row = m_rows[size_t(r)];
        for (Column column : {Column::VatRate, Column::NetPrice}) {
            const int c = columnIndex(column);
            if (row.fields[c])
                continue;
            QLineEdit *f = newCell(r, c);
            f->hide();
            ui::setupField(f, ui::FieldOptions{false, true, true});
            f->installEventFilter(this);
            row.fields[c] = f;
        }
    }
}

void ItemGrid::wireRow(int r)
{
    Row &row = m_rows[size_t(r)];
    QLineEdit *code = row.fields[columnIndex(Column::Code)];
    QLineEdit *description = row.fields[columnIndex(Column::Description)];
    QLineEdit *mark = row.fields[columnIndex(Column::Mark)];
    QLineEdit *quantity = row.fields[columnIndex(Column::Quantity)];
    QLineEdit *price = row.fields[columnIndex(Column::UnitPrice)];
    QLineEdit *total = row.fields[columnIndex(Column::Total)];

    // Enter moves along the row: code runs the lookup, description goes to mark, mark goes to
    // priceFromList (which goes on to quantity), quantity goes to price, and price runs totalLine.
    const ui::FieldOptions amounts{false, true, true};
    ui::setupField(code, amounts);
    ui::setupField(description, amounts);
    ui::setupField(mark, ui::FieldOptions{true, true, true});
    ui::setupField(quantity, amounts);
    ui::setupField(price, amounts);
    description->setMaxLength(40);
    // The line total is computed, never typed.
    total->setReadOnly(true);
    total->setFocusPolicy(Qt::NoFocus);

    ui::onKey(code, Qt::Key_Return, [this, r] { lookUpArticle(r); });
    ui::onKey(code, Qt::Key_Escape, [this, r] { openArticlePicker(r); });
    ui::onKey(description, Qt::Key_Return, [this, r] { focusCell(Column::Mark, r); });
    ui::onKey(mark, Qt::Key_Return, [this, r] { priceFromList(r); });
    ui::onKey(quantity, Qt::Key_Return, [this, r] { focusCell(Column::UnitPrice, r); });
    ui::onKey(price, Qt::Key_Return, [this, r] { totalLine(r); });

    // Installed last so that it sees the mark's keys before the field's own
    // upper-casing; every cell reports its focus to keep its row in view.
    for (QLineEdit *f : row.fields)
        if (f)
            f->installEventFilter(this);
}

void ItemGrid::setTotalField(QLineEdit *total) { m_total = total; }
void ItemGrid::setEndButton(QPushButton *button) { m_endButton = button; }

QLineEdit *ItemGrid::cell(Column column, int row) const
{
    // Also returns nullptr for VatRate and NetPrice when vatColumns was not set.
    if (row < 0 || row >= kGridRows)
        return nullptr;
    return m_rows[size_t(row)].fields[columnIndex(column)];
}

// ---- Routines --------------------------------------------------------------

void ItemGrid::Sumar()
{
    // Reads every row's Total, empty ones included; without a total field the sum is computed and
    // dropped.
    QList<QString> totals;
    totals.reserve(kGridRows);
    for (const Row &row : m_rows)
        totals.append(row.fields[columnIndex(Column::Total)]->text());
    if (m_total)
        m_total->setText(sumLineTotals(totals));
}

void ItemGrid::Blanquear()
{
    // Also empties the hidden cells and the row codes; the row labels keep their numbers.
    for (Row &row : m_rows)
        for (QLineEdit *f : row.fields)
            if (f)
                f->clear();
    if (m_total)
        m_total->clear();
    m_scroll->setValue(0);
}

void ItemGrid::Pausa()
{
    {
        // The scope ends before replay, so the held keys are delivered only after the wait, to
        // whatever field has the focus then.
        KeyHold::Scope hold(*m_keys);
        wait(kPauseMs);
    }
    m_keys->replay();
}

void ItemGrid::wait(int milliseconds) { ui::Pausa(milliseconds); }

// classifyCode treats a trimmed code of exactly five characters as an article code and any other
// non-empty text as a bar code. A bar code is sought on index "cod"; when found, the code field is
// replaced by that record's ART, and both kinds then go through the "art" lookup below. An empty
// code clears the row's description, quantity, price and total, sums again and ends on the end
// button.
void ItemGrid::lookUpArticle(int r)
{
    QLineEdit *code = cell(Column::Code, r);
    const QString typed = code->text().trimmed();
    switch (classifyCode(typed)) {
    case CodeKind::Empty:
        for (Column c : {Column::Description, Column::Quantity, Column::UnitPrice, Column::Total})
            cell(c, r)->clear();
        Sumar();
        focusEndButton();
        return;
    case CodeKind::BarCode:
        m_articles->setIndex(QStringLiteral("cod"));
        if (!m_articles->seek(typed)) {
            code->clear();
            services::inform(QStringLiteral("Error"),
                             QStringLiteral("Código de barras %1 no encontrado en la Base de Datos").arg(typed));
            code->setFocus();
            return;
        }
        code->setText(m_articles->value(QStringLiteral("ART")).trimmed());
        break;
    case CodeKind::ArticleCode:
        break;
    }

    m_articles->setIndex(QStringLiteral("art"));
    if (!m_articles->seek(code->text().trimmed())) {
        services::inform(QStringLiteral("Error"), QStringLiteral("Articulo no encontrado en la Base de Datos"));
        code->setFocus();
        return;
    }
    code->setText(m_articles->value(QStringLiteral("ART")).trimmed());
    cell(Column::Description, r)->setText(m_articles->value(QStringLiteral("DES")));
    // listPrice returns empty text for a zero or unreadable NE1, and that case stops the automatic
    // total below.
    const QString price = listPrice(m_articles->value(QStringLiteral("NE1")));
    cell(Column::UnitPrice, r)->setText(price);
    if (m_options.vatColumns)
        cell(Column::VatRate, r)->setText(m_articles->value(QStringLiteral("IV1")));
    // Mark "1" records that list 1's price was taken, and the quantity starts at one.
    cell(Column::Mark, r)->setText(QStringLiteral("1"));
    cell(Column::Quantity, r)->setText(QStringLiteral("1"));
    cell(Column::Total, r)->clear();
    Sumar();

    if (price.isEmpty()) {
        // Without a price the line cannot be totalled on its own: the
        // operator types it (a scan must not run on into the next row).
        services::inform(QStringLiteral("Error"),
                         QStringLiteral("El artículo %1 no tiene precio de lista 1: escriba el precio y presione Enter.")
                             .arg(code->text()));
        focusCell(Column::UnitPrice, r);
        return;
    }

    // The price gets the focus before the pause, so the check that follows can tell whether
    // anything took it during the wait.
    focusCell(Column::UnitPrice, r);
    {
        KeyHold::Scope hold(*m_keys);
        wait(kPauseMs);
        // The Enter the grid sends goes to the field that has the focus; if
        // something else took it meanwhile, the line waits for its own Enter.
        QLineEdit *priceField = cell(Column::UnitPrice, r);
        if (priceField->window()->focusWidget() == priceField)
            totalLine(r);
    }
    // By now totalLine has normally moved the focus to the next code, so keys held during the
    // lookup, such as a scanner's next code, land there.
    m_keys->replay();
}

// checkAmounts stops on the first problem, quantity before price. In that case the row's total
// (and net price) is cleared and the grand total summed again, so it never counts a rejected line,
// and the focus goes to the field at fault.
void ItemGrid::totalLine(int r)
{
    const QString quantity = cell(Column::Quantity, r)->text();
    const QString price = cell(Column::UnitPrice, r)->text();
    if (const auto p = checkAmounts(r, quantity, price)) {
        cell(Column::Total, r)->clear();
        if (m_options.vatColumns)
            cell(Column::NetPrice, r)->clear();
        Sumar();
        services::critical(QStringLiteral("Error"), p->message);
        focusCell(p->field == RowField::Quantity ? Column::Quantity : Column::UnitPrice, r);
        return;
    }
    const auto total = lineTotal(quantity, price);
    // checkAmounts has already parsed both texts, so lineTotal has a value here.
    cell(Column::Total, r)->setText(*total);
    Sumar();
    if (m_options.vatColumns)
        cell(Column::NetPrice, r)->setText(netPriceText(price, cell(Column::VatRate, r)->text()));
    // The last row has no next code, so the entry ends on the end button.
    if (r == kGridRows - 1) {
        focusEndButton();
        return;
    }
    moveOn(r);
}

void ItemGrid::moveOn(int r)
{
    const int next = r + 1;
    // FilaActual follows the row being entered, and the picker and takeArticle use it.
    session::FilaActual() = next;
    if (next >= kFirstScrollingRow) {
        // One page down, as a Page Down on the scroll bar does.
        m_scroll->setFocus();
        m_scroll->triggerAction(QAbstractSlider::SliderPageStepAdd);
        // The scope is inside the if block, so keys are held only for this wait and not while the
        // focus moves below.
        KeyHold::Scope hold(*m_keys);
        wait(kPauseMs);
    }
    focusCell(Column::Code, next);
    // Keys typed meanwhile go to the next code (within a lookup, the lookup
    // replays them when it is done).
    m_keys->replay();
}

// A mark other than "1" to "4" skips the lookup and only moves on to the quantity. The first
// priceForMark call passes empty prices, only to test the mark. A list whose price is zero writes
// an empty price.
void ItemGrid::priceFromList(int r)
{
    const QString mark = cell(Column::Mark, r)->text();
    const QString code = cell(Column::Code, r)->text().trimmed();
    if (priceForMark(mark, {}).has_value()) {
        m_articles->setIndex(QStringLiteral("art"));
        if (code.isEmpty() || !m_articles->seek(code)) {
            services::inform(QStringLiteral("Error"), QStringLiteral("Articulo no encontrado en la Base de Datos"));
            return;
        }
        const ListPrices prices{m_articles->value(QStringLiteral("NE1")), m_articles->value(QStringLiteral("NE2")),
                                m_articles->value(QStringLiteral("NE3")), m_articles->value(QStringLiteral("NE4"))};
        cell(Column::UnitPrice, r)->setText(*priceForMark(mark, prices));
    }
    focusCell(Column::Quantity, r);
}

// FilaActual is set so that the picker's take writes into this row; a picker that fails to build
// with a StoreError is reported and nothing opens.
void ItemGrid::openArticlePicker(int r)
{
    session::FilaActual() = r;
    catalogue::ArticlePicker *picker = nullptr;
    try {
        picker = new catalogue::ArticlePicker(m_options.pickerKind, this);
    } catch (const store::StoreError &e) {
        services::critical(QStringLiteral("Error"), e.message());
        return;
    }
    picker->setAttribute(Qt::WA_DeleteOnClose);
    // The QPointer lets a take that arrives after the grid is gone do nothing, and the shared flag
    // lets the finished handler refocus the code only when an article was taken.
    QPointer<ItemGrid> self(this);
    auto taken = std::make_shared<bool>(false);
    picker->setTakeHandler([self, taken](const QString &code) {
        if (!self)
            return;
        self->takeArticle(code);
        *taken = true;
    });
    // The picker hands the focus back when it closes: put it on the code.
    connect(picker, &QDialog::finished, this, [this, taken] {
        if (*taken)
            focusCell(Column::Code, std::clamp(session::FilaActual(), 0, kGridRows - 1));
    });
    picker->open();
}

void ItemGrid::openBarcodeWindow(int r)
{
    // The bar code goes onto the article of this row; on a row without code,
    // onto the article looked up last.
    const QString code = cell(Column::Code, r)->text().trimmed();
    if (!code.isEmpty()) {
        m_articles->setIndex(QStringLiteral("art"));
        // With an empty code the view stays on whatever record the last seek left it at.
        m_articles->seek(code);
    }
    QDialog *window = m_options.barcodeWindow ? m_options.barcodeWindow(m_articles.get(), this)
                                              : new catalogue::CodigoBarrasTicket(m_articles.get(), this);
    // A custom factory may return null, and then no window opens.
    if (!window)
        return;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->open();
}

void ItemGrid::takeArticle(const QString &code)
{
    // The code is only placed, not looked up: the row fills when Enter is pressed in the code; the
    // clamp keeps an out-of-range FilaActual inside rows 0 to 29.
    const int r = std::clamp(session::FilaActual(), 0, kGridRows - 1);
    cell(Column::Code, r)->setText(code);
    focusCell(Column::Code, r);
}

// ---- Contents --------------------------------------------------------------

GridRow ItemGrid::row(int r) const
{
    // A missing hidden cell reads as empty text, so rows have the same shape with or without
    // vatColumns.
    auto text = [this, r](Column c) {
        const QLineEdit *f = cell(c, r);
        return f ? f->text() : QString();
    };
    return {text(Column::Code),     text(Column::Description), text(Column::Mark),
            text(Column::Quantity), text(Column::UnitPrice),   text(Column::Total),
            text(Column::VatRate),  text(Column::NetPrice)};
}

QList<GridRow> ItemGrid::rows() const
{
    QList<GridRow> all;
    all.reserve(kGridRows);
    for (int r = 0; r < kGridRows; ++r)
        all.append(row(r));
    return all;
}

// Returns at the first filled row.
bool ItemGrid::hasFilledRows() const
{
    for (int r = 0; r < kGridRows; ++r)
        if (row(r).isFilled())
            return true;
    return false;
}

QList<DocumentLine> ItemGrid::documentLines() const
{
    QList<DocumentLine> lines;
    for (int r = 0; r < kGridRows; ++r) {
        const GridRow g = row(r);
        // Unfilled rows are skipped, so a gap between lines does not reach the document.
        if (!g.isFilled())
            continue;
        lines.append({g.code.trimmed(), g.description, g.quantity, g.unitPrice, g.total,
                      m_options.storeMarks ? g.mark : QString()});
    }
    return lines;
}

int ItemGrid::loadLines(const QList<DocumentLine> &lines)
{
    // Rows after the last loaded line keep whatever text they had, and lines beyond kGridRows are
    // ignored; marks and the hidden cells are not written.
    int r = 0;
    for (const DocumentLine &l : lines) {
        if (r >= kGridRows)
            break;
        cell(Column::Code, r)->setText(l.code);
        cell(Column::Description, r)->setText(l.description);
        cell(Column::Quantity, r)->setText(l.quantity);
        cell(Column::UnitPrice, r)->setText(amountText(l.unitPrice));
        cell(Column::Total, r)->setText(amountText(l.total));
        ++r;
    }
    return r;
}

std::optional<RowProblem> ItemGrid::firstProblem(bool focusIt)
{
    // checkRows numbers rows from 0, matching the grid's rows, so p->row can be focused directly.
    auto p = checkRows(rows());
    if (p && focusIt) {
        const Column c = p->field == RowField::Quantity ? Column::Quantity
                         : p->field == RowField::Code   ? Column::Code
                                                        : Column::UnitPrice;
        focusCell(c, p->row);
    }
    return p;
}

// ---- Focus, scrolling --------------------------------------------

void ItemGrid::focusCell(Column column, int r)
{
    if (QLineEdit *f = cell(column, r)) {
        ensureVisible(r);
        ui::focusAndSelect(f);
    }
}

void ItemGrid::focusEndButton()
{
    if (m_endButton)
        m_endButton->setFocus();
}

// Scrolls by the least amount that shows the whole row. Example: row 20 has top 4800; at value 0,
// 4800 + 240 > 3975, so the value becomes 1065. Row 2 (top 480) then lies above 1065, so the value
// becomes 480.
void ItemGrid::ensureVisible(int r)
{
    const int top = kRowPitch * r;
    const int value = m_scroll->value();
    if (top < value)
        m_scroll->setValue(top);
    else if (top + kRowPitch > value + kViewportHeight)
        m_scroll->setValue(top + kRowPitch - kViewportHeight);
}

bool ItemGrid::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();

    auto *field = qobject_cast<QLineEdit *>(watched);
    // Only grid cells pass: a line edit with a row property whose parent is the frame; anything
    // else goes on unchanged.
    if (!field || !field->property(kRowProperty).isValid() || field->parentWidget() != m_frame)
        return false;
    const int r = field->property(kRowProperty).toInt();
    const int c = field->property(kColumnProperty).toInt();

    if (type == QEvent::FocusIn) {
        // The focus event is not consumed, so the field still receives it.
        ensureVisible(r);
    } else if (type == QEvent::KeyPress && c == columnIndex(Column::Mark)) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Keys without text (arrows, Backspace, Enter) and shortcuts with Ctrl, Alt or Meta reach
        // the field unchanged.
        if (key->text().isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        // "c" or "C" opens the bar-code window and is consumed; a blank becomes "X", and other
        // text is upper-cased.
        const MarkKey mk = markKey(key->text());
        if (mk.action == MarkKey::Action::OpenBarcodeWindow) {
            openBarcodeWindow(r);
            return true;
        }
        if (mk.text != key->text()) {
            // Qt names a letter's key by its capital already; the blank
            // becomes the key X.
            const int code = key->key() == Qt::Key_Space ? int(Qt::Key_X) : key->key();
            QKeyEvent replacement(QEvent::KeyPress, code, key->modifiers(), mk.text, key->isAutoRepeat(),
                                  static_cast<quint16>(key->count()));
            // The replacement passes through this filter again, but its text now equals markKey's
            // result, so it reaches the field: "a" arrives as "A" with Qt::Key_A.
            QCoreApplication::sendEvent(field, &replacement);
            return true;
        }
    }
    return false;
}

} // namespace sales
