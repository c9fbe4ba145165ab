/*
 * Drives the article window as the operator does, over a catalogue of four articles, 00001, 00002,
 * 00003 and 00005, added in init. Windows come from openWindow, which the installed window opener
 * also calls for "Articulos", so windows the code under test opens are tracked in m_opened while
 * m_openCalls records each request with its position. Message boxes go to the MessagesGuard, whose
 * list of shown messages and queue of answers let tests read titles, texts and icons and answer
 * Yes or No. The tests cover input rules, lookups by code, short code and bar code, saving with
 * computed list prices, deleting, browsing with wrap-around and the picker dialogs.
 */
#include "catalogue/articulos_window.h"
#include "catalogue_fixture.h"
#include "common/services.h"
#include "common/ui/forms.h"
#include "common/ui/window_opener.h"
#include "fake_messages.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using catalogue::Articulos;
using services::Icon;

class TstArticulosWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<CatalogueFixture> m_fixture;
    std::unique_ptr<MessagesGuard> m_messages;
    // QPointer turns null once a window closes and WA_DeleteOnClose deletes it, so cleanup deletes
    // only the windows still alive, since deleting null does nothing.
    QList<QPointer<Articulos>> m_opened;   // windows the main window would open
    QStringList m_openCalls;

    // A window as the main window opens it: shown, deleted when closed.
    Articulos *openWindow()
    {
        // The window has no parent. It is deleted when it closes or, failing that, in cleanup.
        auto *w = new Articulos;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        m_opened << w;
        if (!QTest::qWaitForWindowActive(w))
            qWarning("article window not active");
        return w;
    }

    static QLineEdit *box(QWidget *w, const QString &name) { return w->findChild<QLineEdit *>(name); }
    static QPushButton *button(QWidget *w, const QString &name) { return w->findChild<QPushButton *>(name); }

    // Focus first, then select all, so the typed text replaces the box's content. The key clicks
    // go through the box's own key handling, so its input rules apply.
    static void type(QWidget *w, const QString &name, const QString &text)
    {
        QLineEdit *e = box(w, name);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    static void enter(QWidget *w, const QString &name) { QTest::keyClick(box(w, name), Qt::Key_Return); }

    QList<services::Message> &shown() { return (*m_messages)->shown; }

    // Text17 is left out because it always shows the read-only date and is never empty.
    QStringList allBoxTexts(QWidget *w) const
    {
        QStringList texts;
        for (QLineEdit *e : w->findChildren<QLineEdit *>())
            if (e->objectName() != QLatin1String("Text17"))
                texts << e->text();
        return texts;
    }
    static bool allEmpty(const QStringList &texts)
    {
        return std::all_of(texts.begin(), texts.end(), [](const QString &t) { return t.isEmpty(); });
    }

private slots:
    void initTestCase() { ui::applyStyleSheet(); }
    void init()
    {
        services::setPauseScale(0);
        // Shown as "11/12/2026" in Text17 and stored as FUC on save.
        services::setToday(QDate(2026, 12, 11));
        m_fixture = std::make_unique<CatalogueFixture>();
        m_fixture->addArticle({{"ART", "00001"}, {"DES", "ALICATE"}, {"SIG", "ALI"}, {"COD", "7790000000011"},
                               {"GRP", "G1"}, {"CRU", "0001"}, {"RUB", "HERRAMIENTAS"}, {"COS", "100"},
                               {"NE1", "121"}, {"IV1", "21"}});
        m_fixture->addArticle({{"ART", "00002"}, {"DES", "BROCA"}, {"SIG", ""}, {"COS", "10"}});
        m_fixture->addArticle({{"ART", "00003"}, {"DES", "CLAVO"}, {"SIG", "CLA"}, {"COD", "7790000000035"},
                               {"COS", "1,5"}});
        // 00004 is left out: a new article is proposed as 00006, not the free 00004.
        m_fixture->addArticle({{"ART", "00005"}, {"DES", "DESTORNILLADOR"}, {"SIG", "DES"}});
        m_messages = std::make_unique<MessagesGuard>();
        m_openCalls.clear();
        // Each "Articulos" request builds a new tracked window, so the windows reopened by saving
        // or by key 2 end up in m_opened. Other names get null.
        ui::setWindowOpener([this](const QString &name, int left, int top) -> QWidget * {
            m_openCalls << QStringLiteral("%1 %2 %3").arg(name).arg(left).arg(top);
            return name == QLatin1String("Articulos") ? openWindow() : nullptr;
        });
    }
    void cleanup()
    {
        // The opener is removed before the remaining windows are deleted, so no open request
        // reaches openWindow while the test tears down.
        ui::setWindowOpener({});
        for (const QPointer<Articulos> &w : std::as_const(m_opened))
            delete w.data();
        m_opened.clear();
        m_messages.reset();
        m_fixture.reset();
        services::setToday(QDate());
        services::setPauseScale(1);
    }

    void opening()
    {
        Articulos *w = openWindow();
        QCOMPARE(w->objectName(), QStringLiteral("Articulos"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Articulos"));
        QCOMPARE(box(w, "Text17")->text(), QStringLiteral("11/12/2026"));
        QVERIFY(box(w, "Text17")->isReadOnly());
        QVERIFY(allEmpty(allBoxTexts(w)));
        QCOMPARE(box(w, "Text2")->maxLength(), 40);
        QCOMPARE(box(w, "Text15")->maxLength(), 5);
        QCOMPARE(w->palette().color(QPalette::Window), QColor(0xFF, 0xE0, 0xC0));
        QCOMPARE(box(w, "Text11")->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xC0));
        QCOMPARE(box(w, "Text11")->palette().color(QPalette::Text), QColor(Qt::red));
        QCOMPARE(box(w, "Text16")->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(box(w, "Text16")->palette().color(QPalette::Text), QColor(Qt::blue));
        for (const char *name : {"cmdAgregar", "cmdBorrar", "cmdGrabar", "cmdCerrar", "cmdAnterior", "cmdSiguiente",
                                 "cmdArticulos", "cmdProveedores", "cmdRubros"})
            QVERIFY2(button(w, QLatin1String(name)), name);
        QCOMPARE(button(w, "cmdAgregar")->text(), QStringLiteral("2 = &Agregar"));
    }

    // Number boxes turn "." into ",", and text boxes turn letters into upper case. Text5 does
    // both, Text4 and Text2 keep the dot, and the bar code box keeps what is typed.
    void typing_data()
    {
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("cost: comma") << "Text11" << "1.5" << "1,5";
        QTest::newRow("description: upper case, no comma") << "Text2" << "a.b" << "A.B";
        QTest::newRow("unit: upper case and comma") << "Text5" << "a.b" << "A,B";
        QTest::newRow("supplier name: no comma") << "Text4" << "x.y" << "X.Y";
        QTest::newRow("bar code: as typed") << "Text16" << "ab.c" << "ab.c";
        QTest::newRow("list 4 net: comma") << "Text31" << "9.99" << "9,99";
    }
    void typing()
    {
        QFETCH(QString, boxName);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Articulos *w = openWindow();
        type(w, boxName, typed);
        QCOMPARE(box(w, boxName)->text(), shown);
    }

    void clickSelectsAllButInTheShortAndBarCodes_data()
    {
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<bool>("selects");
        QTest::newRow("description") << "Text2" << true;
        QTest::newRow("cost") << "Text11" << true;
        QTest::newRow("short code") << "Text15" << false;
        QTest::newRow("bar code") << "Text16" << false;
    }
    void clickSelectsAllButInTheShortAndBarCodes()
    {
        QFETCH(QString, boxName);
        QFETCH(bool, selects);
        Articulos *w = openWindow();
        QLineEdit *e = box(w, boxName);
        e->setText(QStringLiteral("ABC"));
        // The click lands a few pixels into the text. Selecting on click leaves out the short code
        // and bar code boxes.
        QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(4, e->height() / 2));
        QCOMPARE(e->selectedText(), selects ? QStringLiteral("ABC") : QString());
    }

    // Up and Down move through a ring of boxes that does not follow widget order: Up from Text1
    // wraps to Text31, Text2 goes down to Text15 and Text14 to Text20.
    void upAndDownRing()
    {
        Articulos *w = openWindow();
        box(w, "Text1")->setFocus();
        QTest::keyClick(box(w, "Text1"), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), box(w, "Text31"));
        QTest::keyClick(box(w, "Text31"), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), box(w, "Text1"));
        box(w, "Text2")->setFocus();
        QTest::keyClick(box(w, "Text2"), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), box(w, "Text15"));
        QTest::keyClick(box(w, "Text14"), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), box(w, "Text20"));
    }

    // The code box accepts either a code or a stored bar code. The short code ignores letter case,
    // and an empty one finds BROCA, whose SIG is stored empty.
    void lookups_data()
    {
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("description");   // empty: not found
        QTest::newRow("code") << "Text1" << "00003" << "CLAVO";
        QTest::newRow("code not stored") << "Text1" << "00009" << "";
        QTest::newRow("bar code scanned into the code box") << "Text1" << "7790000000035" << "CLAVO";
        QTest::newRow("bar code not stored") << "Text1" << "7790000000099" << "";
        QTest::newRow("short code, typed in lower case") << "Text15" << "cla" << "CLAVO";
        QTest::newRow("short code not stored") << "Text15" << "zz" << "";
        QTest::newRow("empty short code: the first article without one") << "Text15" << "" << "BROCA";
    }
    void lookups()
    {
        QFETCH(QString, boxName);
        QFETCH(QString, typed);
        QFETCH(QString, description);
        Articulos *w = openWindow();
        type(w, boxName, typed);
        enter(w, boxName);
        // A miss gives exactly one Information message titled "Error" and clears every box. A hit
        // fills the description, focuses it and selects it.
        if (description.isEmpty()) {
            QCOMPARE(shown().size(), 1);
            QCOMPARE(shown()[0].title, QStringLiteral("Error"));
            QCOMPARE(shown()[0].text, QStringLiteral("Articulo no encontrado en la Base de Datos"));
            QCOMPARE(shown()[0].icon, Icon::Information);
            QVERIFY(allEmpty(allBoxTexts(w)));
        } else {
            QVERIFY(shown().isEmpty());
            QCOMPARE(box(w, "Text2")->text(), description);
            QCOMPARE(QApplication::focusWidget(), box(w, "Text2"));
            QCOMPARE(box(w, "Text2")->selectedText(), description);
        }
    }

    void aLookupReplacesEveryBox()
    {
        Articulos *w = openWindow();
        type(w, "Text1", "00001");
        enter(w, "Text1");
        // NE1's stored "121" shows as "121,00". The category name is shown from its first
        // character.
        QCOMPARE(box(w, "Text14")->text(), QStringLiteral("G1"));
        QCOMPARE(box(w, "Text7")->text(), QStringLiteral("HERRAMIENTAS"));
        QCOMPARE(box(w, "Text7")->cursorPosition(), 0);   // shown from its beginning
        QCOMPARE(box(w, "Text22")->text(), QStringLiteral("121,00"));
        // Looking up 00005, which has no group, category or NE1, empties those boxes instead of
        // keeping 00001's values. The date box stays as it was.
        type(w, "Text1", "00005");
        enter(w, "Text1");
        QCOMPARE(box(w, "Text2")->text(), QStringLiteral("DESTORNILLADOR"));
        QCOMPARE(box(w, "Text14")->text(), QString());
        QCOMPARE(box(w, "Text7")->text(), QString());
        QCOMPARE(box(w, "Text22")->text(), QString());
        QCOMPARE(box(w, "Text17")->text(), QStringLiteral("11/12/2026"));
    }

    // Amounts read back from the store show with two decimals, whichever
    // view shows them; percentages and quantities show as stored.
    void amountsShowTwoDecimals()
    {
        m_fixture->addArticle({{"ART", "00007"}, {"DES", "ZAPAPICO"}, {"COS", "6522,6"}, {"NE1", "8679,4"},
                               {"NE4", "12"}, {"PG1", "30"}, {"IV1", "10,5"}, {"PAC", "12"}, {"STO", "3,5"}});
        Articulos *w = openWindow();
        const std::pair<const char *, const char *> expected[] = {
            {"Text11", "6522,60"}, {"Text22", "8679,40"}, {"Text31", "12,00"}, {"Text20", "30"},
            {"Text21", "10,5"},    {"Text8", "12"},       {"Text9", "3,5"}};
        type(w, "Text1", "00007");
        enter(w, "Text1");
        for (const auto &[name, text] : expected)
            QCOMPARE(box(w, QLatin1String(name))->text(), QLatin1String(text));
        button(w, "cmdAnterior")->click();   // round to the last article: the same one
        QCOMPARE(box(w, "Text1")->text(), QStringLiteral("00007"));
        for (const auto &[name, text] : expected)
            QCOMPARE(box(w, QLatin1String(name))->text(), QLatin1String(text));
    }

    // A box is wide enough for a text of its input limit: the operator sees
    // the whole description, short code, supplier and category names.
    void boxesShowTextsOfTheirLimit_data()
    {
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("text");
        QTest::newRow("description") << "Text2" << "DESTORNILLADOR PHILLIPS PH2 X 150 MM CRV";
        QTest::newRow("short code") << "Text15" << "MMMMM";
        QTest::newRow("supplier name") << "Text4" << "FERRETERIA INDUSTRIAL OESTE SA";
        QTest::newRow("category name") << "Text7" << "HERRAMIENTAS DE MANO Y MEDIDA";
        QTest::newRow("bar code") << "Text16" << "7790000000011";
        QTest::newRow("cost") << "Text11" << "1234567,89";
        QTest::newRow("list 4 final price") << "Text31" << "1234567,89";
    }
    void boxesShowTextsOfTheirLimit()
    {
        QFETCH(QString, boxName);
        QFETCH(QString, text);
        Articulos *w = openWindow();
        QLineEdit *e = box(w, boxName);
        QVERIFY(text.size() <= e->maxLength());
        // The text's width plus 8 pixels of margin must fit inside the box.
        const int needed = e->fontMetrics().horizontalAdvance(text) + 8;
        QVERIFY2(needed <= e->width(), qPrintable(QStringLiteral("%1 needs %2 of %3").arg(boxName).arg(needed).arg(e->width())));
    }

    // A short code of only a blank starts no lookup and shows no message; the focus just moves to
    // Text3.
    void blankShortCodeMovesOn()
    {
        Articulos *w = openWindow();
        type(w, "Text15", " ");
        enter(w, "Text15");
        QCOMPARE(QApplication::focusWidget(), box(w, "Text3"));
        QVERIFY(shown().isEmpty());
    }

    void barCodeBox()
    {
        Articulos *w = openWindow();
        // A stored 13-character code loads its article, and the focus stays in the bar code box
        // for the next scan.
        type(w, "Text16", "7790000000011");
        enter(w, "Text16");
        QCOMPARE(box(w, "Text2")->text(), QStringLiteral("ALICATE"));
        QCOMPARE(QApplication::focusWidget(), box(w, "Text16"));
        // An unknown code clears the box without any message and leaves the shown article in
        // place.
        type(w, "Text16", "7790000000099");
        enter(w, "Text16");
        QCOMPARE(box(w, "Text16")->text(), QString());
        QCOMPARE(box(w, "Text2")->text(), QStringLiteral("ALICATE"));
        QVERIFY(shown().isEmpty());
        // Fewer than 13 characters: no lookup at all.
        type(w, "Text16", "123");
        enter(w, "Text16");
        QCOMPARE(box(w, "Text16")->text(), QStringLiteral("123"));
    }

    // "2" in the code box starts a new article in a fresh window.
    void keyTwoStartsANewArticle()
    {
        // QPointer, because the window may be deleted once it closes.
        QPointer<Articulos> w = openWindow();
        type(w, "Text1", "0001");
        QTest::keyClick(box(w, "Text1"), Qt::Key_2);
        QCOMPARE(m_openCalls, QStringList{"Articulos 1600 0"});
        // The old window is closed or hidden. If it still exists, its code box keeps "0001", so
        // the 2 was not typed into it.
        QVERIFY(!w || !w->isVisible());
        if (w)
            QCOMPARE(box(w, "Text1")->text(), QStringLiteral("0001"));
        // The window the key asked for, opened at 1600, 0, proposes 00006 and waits in the
        // description box.
        Articulos *fresh = m_opened.last();
        QVERIFY(fresh != w);
        QCOMPARE(box(fresh, "Text1")->text(), QStringLiteral("00006"));
        QCOMPARE(QApplication::focusWidget(), box(fresh, "Text2"));
        // Nothing is stored until the save.
        QCOMPARE(m_fixture->count(store::files::Articulos, "Articulos"), 4);
    }

    void saveAddsANewArticle()
    {
        // Field numbers worked through the save: list 1 is cost 100 raised by Text13's 10 to 110,
        // then 110 * 1.30 * 1.21 = 173.03, stored "173,03". Text22's hand-typed 5 is overwritten.
        QPointer<Articulos> w = openWindow();
        type(w, "Text1", "00010");
        type(w, "Text2", "martillo");
        type(w, "Text11", "100");
        type(w, "Text12", "50");
        type(w, "Text13", "10");
        type(w, "Text20", "30");
        type(w, "Text21", "21");
        type(w, "Text22", "5");       // typed by hand: recomputed
        type(w, "Text23", "40");
        type(w, "Text24", "10.5");
        // A successful save shows one Exclamation message titled "Guardar", then closes this
        // window and opens an empty one.
        button(w, "cmdGrabar")->click();

        QCOMPARE(shown().size(), 1);
        QCOMPARE(shown()[0].title, QStringLiteral("Guardar"));
        QCOMPARE(shown()[0].text, QStringLiteral("Articulo Guardado, Precione Aceptar para Continuar"));
        QCOMPARE(shown()[0].icon, Icon::Exclamation);
        const auto a = m_fixture->article("00010");
        QCOMPARE(a.value("DES"), QStringLiteral("MARTILLO"));
        QCOMPARE(a.value("NE1"), QStringLiteral("173,03"));
        // 110 * 1.4 * 1.105 = 170.17
        QCOMPARE(a.value("NE2"), QStringLiteral("170,17"));
        QCOMPARE(a.value("FUC"), QStringLiteral("11/12/2026"));
        // Empty lists 3 and 4 are stored as 0, their final price included.
        for (const char *field : {"PG3", "IV3", "NE3", "PG4", "IV4", "NE4", "PAC", "STO"})
            QCOMPARE(a.value(QLatin1String(field)), QStringLiteral("0"));
        // Text12's 50 is stored as PFL.
        QCOMPARE(a.value("PFL"), QStringLiteral("50"));

        // Closed and opened again, empty, at 1600, 0.
        QCOMPARE(m_openCalls, QStringList{"Articulos 1600 0"});
        QVERIFY(!w || !w->isVisible());
        QVERIFY(allEmpty(allBoxTexts(m_opened.last())));
    }

    // Saving after a lookup changes that article and adds none, so the count stays 4. NE2 comes
    // out "1,5", computed from CLAVO's cost, not from the 777 typed into Text25. COD keeps the
    // stored bar code.
    void saveChangesTheArticleLookedUp()
    {
        Articulos *w = openWindow();
        type(w, "Text1", "00003");
        enter(w, "Text1");
        type(w, "Text2", "CLAVO DE ACERO");
        type(w, "Text25", "777");
        button(w, "cmdGrabar")->click();
        QCOMPARE(m_fixture->count(store::files::Articulos, "Articulos"), 4);
        const auto a = m_fixture->article("00003");
        QCOMPARE(a.value("DES"), QStringLiteral("CLAVO DE ACERO"));
        QCOMPARE(a.value("NE2"), QStringLiteral("1,5"));
        QCOMPARE(a.value("COD"), QStringLiteral("7790000000035"));
    }

    // Without a code, saving does nothing at all: no message, no reopened window, no new row.
    void saveWithEmptyCodeDoesNothing()
    {
        Articulos *w = openWindow();
        type(w, "Text2", "SIN CODIGO");
        button(w, "cmdGrabar")->click();
        QVERIFY(shown().isEmpty());
        QVERIFY(m_openCalls.isEmpty());
        QCOMPARE(m_fixture->count(store::files::Articulos, "Articulos"), 4);
    }

    void notANumberIsNamedAndNothingSaved_data()
    {
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("boxCaption");
        // "1,5,0" is not a number in any box. The error must name the box by its caption.
        QTest::newRow("cost") << "Text11" << "Costo";
        QTest::newRow("stock") << "Text9" << "Stock";
        QTest::newRow("VAT of list 3") << "Text27" << "IVA de la Lista 3";
    }
    void notANumberIsNamedAndNothingSaved()
    {
        QFETCH(QString, boxName);
        QFETCH(QString, boxCaption);
        Articulos *w = openWindow();
        type(w, "Text1", "00003");
        enter(w, "Text1");
        type(w, "Text2", "OTRO");
        type(w, boxName, "1,5,0");
        // The save stops at the bad box: one Critical "Error" message, focus on that box, the
        // stored description unchanged and the typed "OTRO" still shown.
        button(w, "cmdGrabar")->click();
        QCOMPARE(shown().size(), 1);
        QCOMPARE(shown()[0].title, QStringLiteral("Error"));
        QCOMPARE(shown()[0].icon, Icon::Critical);
        QVERIFY(shown()[0].text.contains(boxCaption));
        QCOMPARE(QApplication::focusWidget(), box(w, boxName));
        QVERIFY(m_openCalls.isEmpty());
        QCOMPARE(m_fixture->article("00003").value("DES"), QStringLiteral("CLAVO"));
        QCOMPARE(box(w, "Text2")->text(), QStringLiteral("OTRO"));
    }

    void listPriceOnEnterInItsVatBox()
    {
        Articulos *w = openWindow();
        // Enter in a list's VAT box computes that list's price. With cost 100, an empty margin and
        // VAT 21 the result is "121,00", and the focus moves to the price box.
        type(w, "Text11", "100");
        type(w, "Text21", "21");
        enter(w, "Text21");
        QCOMPARE(box(w, "Text22")->text(), QStringLiteral("121,00"));
        QCOMPARE(QApplication::focusWidget(), box(w, "Text22"));
        // Lists 3 and 4 turn their empty margin and VAT into 0.
        box(w, "Text26")->setFocus();
        // Enter on an empty margin or VAT in lists 3 and 4 writes "0". List 3 then prices the bare
        // cost, "100,00".
        enter(w, "Text26");
        QCOMPARE(box(w, "Text26")->text(), QStringLiteral("0"));
        enter(w, "Text27");
        QCOMPARE(box(w, "Text27")->text(), QStringLiteral("0"));
        QCOMPARE(box(w, "Text28")->text(), QStringLiteral("100,00"));
        // A margin that is not a number: told, the focus goes there.
        type(w, "Text23", "X");
        type(w, "Text24", "21");
        enter(w, "Text24");
        QCOMPARE(shown().size(), 1);
        QVERIFY(shown()[0].text.contains(QStringLiteral("V.A. de la Lista 2")));
        QCOMPARE(QApplication::focusWidget(), box(w, "Text23"));
        QCOMPARE(box(w, "Text25")->text(), QString());
    }

    void deleting()
    {
        Articulos *w = openWindow();
        // Deleting with an empty code box only shows a Critical message.
        button(w, "cmdBorrar")->click();
        QCOMPARE(shown().size(), 1);
        QCOMPARE(shown()[0].text, QStringLiteral("Debe poner el Codigo del Articulo a Borrar"));
        QCOMPARE(shown()[0].icon, Icon::Critical);

        type(w, "Text1", "00009");
        // An unknown code shows "not found" and clears every box.
        button(w, "cmdBorrar")->click();
        QCOMPARE(shown().size(), 2);
        QCOMPARE(shown()[1].text, QStringLiteral("Articulo no encontrado en la Base de Datos"));
        QVERIFY(allEmpty(allBoxTexts(w)));

        // No: nothing changes.
        type(w, "Text1", "00003");
        (*m_messages)->answers = {services::Answer::No};
        button(w, "cmdBorrar")->click();
        QCOMPARE(shown().size(), 3);
        QCOMPARE(shown()[2].title, QStringLiteral("Eliminar Articulo --> 00003"));
        QCOMPARE(shown()[2].text, QStringLiteral("¿Confirme la Eliminación del Articulo? --> CLAVO"));
        QCOMPARE(shown()[2].icon, Icon::Critical);
        QVERIFY(shown()[2].yesNo);
        QCOMPARE(box(w, "Text2")->text(), QStringLiteral("CLAVO"));
        QCOMPARE(m_fixture->count(store::files::Articulos, "Articulos"), 4);

        (*m_messages)->answers = {services::Answer::Yes};
        button(w, "cmdBorrar")->click();
        QVERIFY(m_fixture->article("00003").isEmpty());
        QCOMPARE(m_fixture->count(store::files::Articulos, "Articulos"), 3);
        QVERIFY(allEmpty(allBoxTexts(w)));
    }

    // The picker's entry point: a code put into Text1, then BorrarArticulo.
    void borrarArticuloByName()
    {
        // The code is set with setText and no Enter, so BorrarArticulo and BuscarEntrada work from
        // the code box's text alone, as the picker leaves it.
        Articulos *w = openWindow();
        box(w, "Text1")->setText(QStringLiteral("00002"));
        (*m_messages)->answers = {services::Answer::Yes};
        QVERIFY(QMetaObject::invokeMethod(w, "BorrarArticulo"));
        QVERIFY(m_fixture->article("00002").isEmpty());
        box(w, "Text1")->setText(QStringLiteral("00005"));
        QVERIFY(QMetaObject::invokeMethod(w, "BuscarEntrada"));
        QCOMPARE(box(w, "Text2")->text(), QStringLiteral("DESTORNILLADOR"));
    }

    void browsing()
    {
        Articulos *w = openWindow();
        // The ordered view stands on the first article: next shows the second.
        button(w, "cmdSiguiente")->click();
        QCOMPARE(box(w, "Text1")->text(), QStringLiteral("00002"));
        QCOMPARE(box(w, "Text2")->text(), QStringLiteral("BROCA"));
        button(w, "cmdSiguiente")->click();
        button(w, "cmdSiguiente")->click();
        QCOMPARE(box(w, "Text1")->text(), QStringLiteral("00005"));
        QVERIFY(shown().isEmpty());
        button(w, "cmdSiguiente")->click();
        QCOMPARE(shown().size(), 1);
        QCOMPARE(shown()[0].title, QStringLiteral("Mensaje"));
        QCOMPARE(shown()[0].text, QStringLiteral("Fin del Archivo, Aceptar para ir al Primer Registro"));
        QCOMPARE(shown()[0].icon, Icon::Exclamation);
        QCOMPARE(box(w, "Text1")->text(), QStringLiteral("00001"));
        QCOMPARE(box(w, "Text14")->text(), QStringLiteral("G1"));
        // Moving on from 00001 to 00002 empties the group box, since 00002 has no group.
        button(w, "cmdSiguiente")->click();
        QCOMPARE(box(w, "Text14")->text(), QString());   // nothing kept from the article before
    }

    void previousRightAfterOpening()
    {
        Articulos *w = openWindow();
        // Previous before any article is shown gives the start-of-file message and wraps to the
        // last article, 00005. Another click goes to 00003, as there is no 00004.
        button(w, "cmdAnterior")->click();
        QCOMPARE(shown().size(), 1);
        QCOMPARE(shown()[0].title, QStringLiteral("Mensaje"));
        QCOMPARE(shown()[0].text, QStringLiteral("Cominezo del Archivo, Aceptar para ir al Ultimo Registro"));
        QCOMPARE(box(w, "Text1")->text(), QStringLiteral("00005"));
        button(w, "cmdAnterior")->click();
        QCOMPARE(box(w, "Text1")->text(), QStringLiteral("00003"));
    }

    // Two workstations start a new article at the same moment: each window
    // has its own connection to the file.
    void twoWindowsSameProposedCode()
    {
        // Both windows propose 00006. The first save stores 00006, and the second finds it taken,
        // stores 00007 and says so in an "Informacion" message naming both codes. Its own save
        // message then comes third.
        Articulos *one = openWindow();
        Articulos *two = openWindow();
        QVERIFY(QMetaObject::invokeMethod(one, "CrearArticulo"));
        QVERIFY(QMetaObject::invokeMethod(two, "CrearArticulo"));
        QCOMPARE(box(one, "Text1")->text(), QStringLiteral("00006"));
        QCOMPARE(box(two, "Text1")->text(), QStringLiteral("00006"));
        // `two` was opened last; `one` is brought to the front before anything is typed into it.
        one->activateWindow();
        type(one, "Text2", "PRIMERO");
        type(two, "Text2", "SEGUNDO");
        button(one, "cmdGrabar")->click();
        button(two, "cmdGrabar")->click();
        QCOMPARE(shown().size(), 3);
        QCOMPARE(shown()[1].title, QStringLiteral("Informacion"));
        QVERIFY(shown()[1].text.contains(QStringLiteral("00006")));
        QVERIFY(shown()[1].text.contains(QStringLiteral("00007")));
        QCOMPARE(m_fixture->article("00006").value("DES"), QStringLiteral("PRIMERO"));
        QCOMPARE(m_fixture->article("00007").value("DES"), QStringLiteral("SEGUNDO"));
    }

    // A proposed code that the operator then changes by hand is a hand-typed
    // code: an existing article of that code is changed, as always.
    void aProposedCodeRetypedIsTypedByHand()
    {
        // Retyping the proposed code as 00005 turns the save into a change of 00005, so the count
        // stays at 4.
        Articulos *w = openWindow();
        QVERIFY(QMetaObject::invokeMethod(w, "CrearArticulo"));
        type(w, "Text1", "00005");
        type(w, "Text2", "OTRO NOMBRE");
        button(w, "cmdGrabar")->click();
        QCOMPARE(m_fixture->article("00005").value("DES"), QStringLiteral("OTRO NOMBRE"));
        QCOMPARE(m_fixture->count(store::files::Articulos, "Articulos"), 4);
    }

    // Each row either presses Esc in `boxName` or clicks `buttonName`, and it expects the picker
    // with that objectName.
    void escapeAndPictureButtonOpenThePickers_data()
    {
        QTest::addColumn<QString>("boxName");     // Esc there, or
        QTest::addColumn<QString>("buttonName");  // a click on this button
        QTest::addColumn<QString>("picker");
        QTest::newRow("Esc in the code box") << "Text1" << "" << "ConsListaArticulo";
        QTest::newRow("button by the code box") << "" << "cmdArticulos" << "ConsListaArticulo";
        QTest::newRow("Esc in the supplier code") << "Text3" << "" << "ConsListaProveedorA";
        QTest::newRow("button by the supplier code") << "" << "cmdProveedores" << "ConsListaProveedorA";
        QTest::newRow("Esc in the category code") << "Text6" << "" << "ConsListaRubrosA";
        QTest::newRow("button by the category code") << "" << "cmdRubros" << "ConsListaRubrosA";
    }
    void escapeAndPictureButtonOpenThePickers()
    {
        QFETCH(QString, boxName);
        QFETCH(QString, buttonName);
        QFETCH(QString, picker);
        Articulos *w = openWindow();
        if (!boxName.isEmpty()) {
            box(w, boxName)->setFocus();
            QTest::keyClick(box(w, boxName), Qt::Key_Escape);
        } else {
            button(w, buttonName)->click();
        }
        // The picker is created as a modal child of the window and found by its objectName.
        // QTRY_VERIFY waits until it shows.
        auto *dialog = w->findChild<QDialog *>(picker);
        QVERIFY(dialog);
        QVERIFY(dialog->isModal());
        QTRY_VERIFY(dialog->isVisible());
        dialog->close();
    }

    void crearArticuloOnAnEmptyTable()
    {
        // The fixture is replaced by an empty one, so init's four articles are gone.
        m_fixture.reset();
        m_fixture = std::make_unique<CatalogueFixture>();
        Articulos *w = openWindow();
        QVERIFY(QMetaObject::invokeMethod(w, "CrearArticulo"));
        // With no articles, the proposed code is 00001.
        QCOMPARE(box(w, "Text1")->text(), QStringLiteral("00001"));
        // Browsing an empty table tells so and shows nothing.
        button(w, "cmdSiguiente")->click();
        QCOMPARE(shown().size(), 1);
        QVERIFY(allEmpty(allBoxTexts(w)));
    }
};

QTEST_MAIN(TstArticulosWindow)
#include "tst_articulos_window.moc"
