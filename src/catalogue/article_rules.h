#pragma once

#include "price_formation.h"
#include "store/codes.h"

#include <QHash>
#include <QList>
#include <QString>

namespace store {
class Database;
class TableView;
}

// The rules of the article window that do not need the window: the record
// layout as the window loads and saves it, how stored values are shown,
// filling empty boxes, and price formation over the boxes before a save.
namespace catalogue {

// One field of the article record and the box of the article window that
// shows it.
struct ArticleField {
    QString field;   // "ART"
    QString box;     // "Text1"
    bool number;     // stored as a number
    bool amount;     // an amount of money: shown with two decimals
};

// The 28 fields in the order the window loads and saves them.
const QList<ArticleField> &articleFields();

// How the operator knows the box of a field ("Pack", "Costo", "IVA de la
// Lista 2"); the field itself for text fields.
QString articleBoxName(const QString &field);

// The texts of an article's boxes by field name in upper case ("ART",
// "NE1"). A missing field counts as an empty box.
using ArticleTexts = QHash<QString, QString>;

// Where the article window keeps its records: table "Articulos", codes by
// index "art" on ART, new codes with the pattern "00000".
store::CodedTable articleTable();

// VerificarBlancos: "0" into each empty box among PAC, STO, COS, PFL, POT,
// PG1, IV1, NE1, PG2, IV2, NE2.
void verificarBlancos(ArticleTexts &texts);

// GenerarPrecios over the article's boxes (see catalogue::generarPrecios),
// then FUC = `dateText` (the date shown in the window). Throws NumberError
// and leaves `texts` unchanged when a price box is not a number.
void generarPrecios(ArticleTexts &texts, const QString &dateText);

// CalculoNeto1..4 over the article's boxes: the final price text of `list`.
// Throws NumberError.
QString calculoNeto(const ArticleTexts &texts, int list);

// Throws NumberError for the first number box (in field order) whose text
// is neither empty nor a number.
void checkNumberBoxes(const ArticleTexts &texts);

// The current record of `view` as box texts; a field that is empty leaves
// its entry out. Amounts (cost and the four final prices) come with two
// decimals (fmt::amountText); percentages and quantities as stored. Throws
// store::StoreError when the view has no record.
ArticleTexts readArticle(const store::TableView &view);

// CargaBaseDatos' writing: every one of the 28 fields, each as its box's
// text, into the record being added or edited on `view`.
void writeArticle(store::TableView &view, const ArticleTexts &texts);

// What the save does to the boxes before anything is stored: GenerarPrecios
// (FUC = `dateText`, the date shown in the window), VerificarBlancos, and
// every number box checked. A box that is not a number throws NumberError
// for the first one in field order and leaves `texts` as it was.
void prepareForSave(ArticleTexts &texts, const QString &dateText);

} // namespace catalogue
