/*
 * Runs the article pickers: a dialog with a search box above a list of every article, whose layout
 * and keys depend on the traits of its kind. The constructor opens the articles file, builds the
 * form and model, wires keys and shows the search text, in that order. Wiring and showing need the
 * widgets that build creates. A search (BuscarGrid) moves the current row; Enter or a double click
 * hands the current code to the take handler and accepts the dialog. In the variant with article
 * window commands, keys and buttons 2, 3 and 4 close the picker and drive the article window by
 * calling its methods by name.
 */
#include "article_picker.h"
#include "ui_article_picker.h"

#include "article_list_model.h"
#include "article_table.h"
#include "window_helpers.h"
#include "common/session.h"
#include "common/ui/application.h"
#include "common/ui/fields.h"
#include "common/ui/forms.h"
#include "common/ui/window_opener.h"
#include "store/database_folder.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace catalogue {

namespace {

enum class ArticleCommand { Create, Show, Delete };

// Opens the article window and hands it the command; touches nothing of the
// picker, which may already be gone.
void driveArticleWindow(ArticleCommand command, const QString &code)
{
    // When no window comes back, the command is dropped with a message and nothing else happens.
    QWidget *window = ui::openWindow(QStringLiteral("Articulos"), 1600, 0);
    if (!window) {
        ui::reportFailure(QStringLiteral("No se pudo abrir la ventana de Articulos."));
        return;
    }
    // The invoked method may close or replace the window, so the final focus step checks these
    // guards before touching it.
    QPointer<QWidget> guard(window);
    QPointer<QLineEdit> codeBox;
    // Show and Delete put the code in the window's code box first, because the window's record
    // hooks read the code from Text1. Create leaves the box alone, so codeBox stays null and
    // nothing is focused afterwards.
    if (command != ArticleCommand::Create) {
        codeBox = window->findChild<QLineEdit *>(QStringLiteral("Text1"));
        if (!codeBox) {
            ui::reportFailure(QStringLiteral("La ventana de Articulos no tiene la caja del codigo."));
            return;
        }
        codeBox->setText(code);
    }
    // These names must match methods of the article window that Qt's meta-object system can call.
    // A mismatch only shows at run time, when invokeMethod returns false and the failure is
    // reported.
    const char *method = command == ArticleCommand::Create ? "CrearArticulo"
                         : command == ArticleCommand::Show ? "BuscarEntrada"
                                                           : "BorrarArticulo";
    // With a direct connection the method finishes before invokeMethod returns, so the guards
    // below already see whatever it closed.
    if (!QMetaObject::invokeMethod(window, method, Qt::DirectConnection)) {
        ui::reportFailure(QStringLiteral("La ventana de Articulos no acepta la orden %1.").arg(QLatin1String(method)));
        return;
    }
    if (guard && codeBox)
        ui::focusAndSelect(codeBox);
}

} // namespace

// State shared by the picker's build, wiring and handlers. db owns the open articles file; model
// is parented to the dialog but is deleted by hand in the destructor. shownBefore records whether
// the dialog has been shown once.
struct ArticlePicker::Private {
    Ui::ArticlePicker form;
    ArticlePicker *q;
    ArticlePickerKind kind;
    const ArticlePickerTraits &traits;
    std::unique_ptr<store::Database> db;
    ArticleListModel *model = nullptr;
    QLineEdit *search = nullptr;
    ArticleTable *list = nullptr;
    std::function<void(const QString &)> take;
    bool shownBefore = false;

    Private(ArticlePicker *picker, ArticlePickerKind k) : q(picker), kind(k), traits(traitsOf(k)) {}

    void build();
    void wire();
    void showSearchText();

    // Any row outside 0..rowCount-1, such as the -1 of a search without a match, clears both the
    // selection and the current index. takeCurrent and the commands then do nothing until a row is
    // chosen. A valid row becomes current, is selected as a whole row and is scrolled to the top
    // of the view.
    void setCurrentRow(int row)
    {
        QItemSelectionModel *selection = list->selectionModel();
        if (row < 0 || row >= model->rowCount()) {
            selection->clear();
            return;
        }
        const QModelIndex index = model->index(row, 0);
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        list->scrollTo(index, QAbstractItemView::PositionAtTop);
    }

    QString currentCode() const
    {
        const QModelIndex current = list->currentIndex();
        return current.isValid() ? model->code(current.row()) : QString();
    }

    // Kinds whose traits do not take rows ignore Enter and double clicks, and so does a list with
    // no current row. The handler runs caller code that may delete the picker, so accept runs only
    // while the QPointer still holds it. Without a handler the dialog still accepts.
    void takeCurrent()
    {
        if (!traits.takesRows || !list->currentIndex().isValid())
            return;
        const QString code = currentCode();
        QPointer<ArticlePicker> guard(q);
        if (take)
            take(code);
        if (guard)
            q->accept();
    }

    // Keys and buttons 2, 3, 4 of ConsListaArticulo. Modify and delete need
    // a current row; without one the picker stays open.
    void command(ArticleCommand what)
    {
        QString code;
        if (what != ArticleCommand::Create) {
            if (!list->currentIndex().isValid())
                return;
            code = currentCode();
        }
        // Only `what` and the local copy of the code are used after the reject, so driving the
        // article window does not depend on the picker surviving its own closing.
        q->reject();
        driveArticleWindow(what, code);
    }
};

void ArticlePicker::Private::build()
{
    // setupUi must come first, because every later step uses the widgets it creates.
    form.setupUi(q);
    // The form's own name gives way to the variant's.
    q->setObjectName(traits.name);
    q->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                      Qt::MSWindowsFixedSizeDialogHint);
    search = form.Text1;
    list = form.MSFlexGrid1;
    ui::setupField(search, {.upper = true});

    model = new ArticleListModel(*db, q);
    list->setModel(model);
    // Rows get a fixed height of the font height plus 6 pixels, and columns stay resizable by
    // hand.
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 6);
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Widths in pixels, one per Column in enum order: ART, DES, SIG, NE1, NE2, NE3, NE4.
    const int widths[ArticleListModel::ColumnCount] = {70, 320, 60, 75, 75, 75, 75};
    for (int c = 0; c < ArticleListModel::ColumnCount; ++c)
        list->setColumnWidth(c, widths[c]);

    // Only ConsListaArticulo has the row of buttons; the others are shorter
    // by it.
    QSize size = q->size();
    // The size is read before the button row is deleted, so that the variants without buttons end
    // 40 pixels shorter. It is fixed only after prepareForm, so the dialog keeps this size
    // whatever prepareForm does.
    if (!traits.articleWindowCommands) {
        size.rheight() -= 40;
        delete form.buttonRow;
        form.buttonRow = nullptr;
    } else {
        // With auto-default off, Enter pressed in the dialog does not press a focused button,
        // which leaves Enter to the list and the search box.
        for (QPushButton *button : form.buttonRow->findChildren<QPushButton *>())
            button->setAutoDefault(false);
    }
    ui::prepareForm(q);
    q->setFixedSize(size);
}

void ArticlePicker::Private::wire()
{
    // Enter in the search box runs the search, and Escape in either widget closes the picker.
    // Backspace in the list goes back to the search box with its text selected.
    ui::onKey(search, Qt::Key_Return, [this] { q->BuscarGrid(); });
    ui::onKey(search, Qt::Key_Escape, [this] { q->reject(); });

    ui::onKey(list, Qt::Key_Escape, [this] { q->reject(); });
    ui::onKey(list, Qt::Key_Backspace, [this] { ui::focusAndSelect(search); });
    ui::onKey(list, Qt::Key_Return, [this] { takeCurrent(); });
    // The clicked row is made current first, because takeCurrent reads the current index.
    if (traits.takesOnDoubleClick)
        QObject::connect(list, &QAbstractItemView::doubleClicked, q, [this](const QModelIndex &index) {
            if (!index.isValid())
                return;
            setCurrentRow(index.row());
            takeCurrent();
        });

    if (traits.articleWindowCommands) {
        ui::onKey(list, Qt::Key_2, [this] { command(ArticleCommand::Create); });
        ui::onKey(list, Qt::Key_3, [this] { command(ArticleCommand::Show); });
        ui::onKey(list, Qt::Key_4, [this] { command(ArticleCommand::Delete); });
        QObject::connect(form.cmdSalir, &QPushButton::clicked, q, &QDialog::reject);
        QObject::connect(form.cmdAgregar, &QPushButton::clicked, q, [this] { command(ArticleCommand::Create); });
        QObject::connect(form.cmdModificar, &QPushButton::clicked, q, [this] { command(ArticleCommand::Show); });
        QObject::connect(form.cmdBorrar, &QPushButton::clicked, q, [this] { command(ArticleCommand::Delete); });
    }
}

// ConsListaArticulo shows the text of the last price lookup whenever it
// opens; every picker opens with the focus in its search box.
void ArticlePicker::Private::showSearchText()
{
    if (kind == ArticlePickerKind::Lookup)
        search->setText(session::TextoBuscar());
    ui::focusAndSelect(search);
}

ArticlePicker::ArticlePicker(ArticlePickerKind kind, QWidget *parent)
    : QDialog(parent), d(std::make_unique<Private>(this, kind))
{
    // The file is opened before build, which hands *db to the model.
    d->db = store::DatabaseFolder::current().open(store::files::Articulos);
    d->build();
    d->wire();
    d->showSearchText();
    // Each opening after the first reads the table afresh.
    onShow(this, [this] {
        if (d->shownBefore) {
            d->model->reload();
            d->showSearchText();
        }
        d->shownBefore = true;
        centreOnScreen(this);
    });
}

// Members are destroyed after this body, so d and its db go before the QDialog base deletes its
// children. Without this explicit delete, the model, a child of the dialog, would outlive the
// database it reads through.
ArticlePicker::~ArticlePicker()
{
    // The model reads through the database: let it go first.
    delete d->model;
    d->model = nullptr;
}

ArticlePickerKind ArticlePicker::kind() const
{
    return d->kind;
}

void ArticlePicker::setTakeHandler(std::function<void(const QString &)> handler)
{
    d->take = std::move(handler);
}

void ArticlePicker::BuscarGrid()
{
    // searchOutcome gets the kind, the typed text, the row count and a finder over the model. When
    // it reports searched as false, the list and the focus stay as they are.
    const SearchOutcome outcome =
        searchOutcome(d->kind, d->search->text(), d->model->rowCount(),
                      [this](const QString &text) { return d->model->findFirstPrefix(text); });
    if (!outcome.searched)
        return;
    d->setCurrentRow(outcome.currentRow);
    // The outcome decides where the operator continues: in the list to pick a row, or back in the
    // search box with its text selected to type again.
    switch (outcome.focus) {
    case SearchOutcome::Focus::List:
        d->list->setFocus(Qt::OtherFocusReason);
        break;
    case SearchOutcome::Focus::SearchBox:
        ui::focusAndSelect(d->search);
        break;
    case SearchOutcome::Focus::Unchanged:
        break;
    }
}

} // namespace catalogue
