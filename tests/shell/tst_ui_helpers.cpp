/*
 * Drives the ui helpers through real widgets and key or mouse events. It covers field setup that
 * rewrites typed text, Enter and arrow navigation, click selection, twips conversion, Pausa, the
 * Espere banner, the message box service and the handling of exceptions thrown by a slot. Before
 * each test, init builds a fresh Form, shows it and waits until it is active, so focus and key
 * events reach its widgets; cleanup destroys it. The pause scale is a shared service setting: init
 * sets it to zero so pauses return at once, and cleanup returns it to one. main runs the tests
 * under ui::Application with the Fusion style rather than through a plain test main.
 */
#include "common/services.h"
#include "common/ui/application.h"
#include "common/ui/espere.h"
#include "common/ui/fields.h"
#include "common/ui/message_box.h"
#include "common/ui/pausa.h"
#include "common/ui/twips.h"
#include "fake_messages.h"
#include "store/record_store.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using ui::FieldOptions;
// Registers FieldOptions with the meta-type system so it can serve as a QTest data column.
Q_DECLARE_METATYPE(ui::FieldOptions)

// A window with three fields and two buttons, shown and active.
class Form : public QWidget {
public:
    // Every child gets the form as parent, so destroying the form destroys them; the two lists
    // only point at them, in layout order.
    Form()
    {
        setObjectName(QStringLiteral("Form"));
        auto *layout = new QVBoxLayout(this);
        for (const char *name : {"Text1", "Text2", "Text3"}) {
            auto *field = new QLineEdit(this);
            // Object names matter: enterMovesTo is later given Text3 by name, and each button
            // keeps its name as its caption.
            field->setObjectName(QString::fromLatin1(name));
            layout->addWidget(field);
            fields.append(field);
        }
        for (const char *name : {"cmdGrabar", "cmdSalir"}) {
            auto *button = new QPushButton(QString::fromLatin1(name), this);
            button->setObjectName(QString::fromLatin1(name));
            layout->addWidget(button);
            buttons.append(button);
        }
    }
    QList<QLineEdit *> fields;
    QList<QPushButton *> buttons;
};

// Types text as key presses; letters beyond ASCII (ñ, ú) as the key of their
// upper-case letter with the typed text, as a Spanish keyboard sends them.
static void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // keyClick with a Latin-1 char derives both key and text from it, which covers ASCII;
        // other characters need an explicit key and text.
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
}

class TstUiHelpers : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        services::setPauseScale(0);
        m_form = std::make_unique<Form>();
        m_form->show();
        // Key clicks and setFocus only act as typed input once the window is active, so the test
        // fails early if activation never comes.
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }
    void cleanup()
    {
        // Releasing the pointer deletes the form and all its children before the next test creates
        // a new one.
        m_form.reset();
        services::setPauseScale(1);
    }

    void typedTextIsConverted_data();
    void typedTextIsConverted();
    void enterOnButtonClicksIt();
    void enterMovesToTheNextFieldWithItsTextSelected_data();
    void enterMovesToTheNextFieldWithItsTextSelected();
    void upAndDownGoRoundTheRing();
    void clickSelectsTheWholeText();
    void twipsFollowTheScreenResolution();
    void pausaRunsPendingEventsAndWaitsItsScaledTime();
    void espereShowsCentredOnTheMainWindow();
    void messageBoxShowsTitleTextIconAndAnswersYesNo_data();
    void messageBoxShowsTitleTextIconAndAnswersYesNo();
    void failureInAHandlerBecomesAMessage_data();
    void failureInAHandlerBecomesAMessage();

private:
    // Returns Text1, Text2 or Text3 for index 0, 1 or 2.
    QLineEdit *field(int i) const { return m_form->fields[i]; }
    std::unique_ptr<Form> m_form;
};

void TstUiHelpers::typedTextIsConverted_data()
{
    QTest::addColumn<FieldOptions>("options");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    // By these rows, the first flag of FieldOptions turns on upper case and the second turns a
    // typed point into a comma; the default leaves text as typed.
    QTest::newRow("plain field keeps what is typed") << FieldOptions{} << "ab 1.5" << "ab 1.5";
    QTest::newRow("amount: point becomes comma") << FieldOptions{false, true, true} << "173.03" << "173,03";
    QTest::newRow("amount: comma stays") << FieldOptions{false, true, true} << "2,5" << "2,5";
    // Upper-casing covers non-ASCII letters, so ñandú becomes ÑANDÚ, while the point stays when
    // the comma flag is off.
    QTest::newRow("upper case, accents too") << FieldOptions{true, false, true} << "perez ñandú 1.5" << "PEREZ ÑANDÚ 1.5";
    QTest::newRow("upper case and comma") << FieldOptions{true, true, true} << "a.b" << "A,B";
}

void TstUiHelpers::typedTextIsConverted()
{
    QFETCH(FieldOptions, options);
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    ui::setupField(field(0), options);
    // The spy checks that textEdited reports the converted text, so handlers listening to it never
    // see the raw point.
    QSignalSpy edited(field(0), &QLineEdit::textEdited);
    field(0)->setFocus();
    typeText(field(0), typed);
    QCOMPARE(field(0)->text(), expected);
    QVERIFY(!edited.isEmpty());
    // The last emission's first argument is the full text after the final key.
    QCOMPARE(edited.last().at(0).toString(), expected);
}

void TstUiHelpers::enterOnButtonClicksIt()
{
    QPushButton *button = m_form->buttons[0];
    // After setupButton, Return on a focused button emits clicked exactly once.
    ui::setupButton(button);
    QSignalSpy clicked(button, &QPushButton::clicked);
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    QCOMPARE(clicked.size(), 1);
}

void TstUiHelpers::enterMovesToTheNextFieldWithItsTextSelected_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
}

void TstUiHelpers::enterMovesToTheNextFieldWithItsTextSelected()
{
    QFETCH(int, key);
    for (QLineEdit *f : m_form->fields) {
        ui::setupField(f);
        f->setText(f->objectName() + QStringLiteral(" texto"));
    }
    // enterMovesTo takes either the target widget or its object name.
    ui::enterMovesTo(field(0), field(1));
    ui::enterMovesTo(field(1), QStringLiteral("Text3"));

    field(0)->setFocus();
    // The key column holds an int so Return and keypad Enter run through the same steps.
    QTest::keyClick(field(0), Qt::Key(key));
    QCOMPARE(QApplication::focusWidget(), field(1));
    QCOMPARE(field(1)->selectedText(), QStringLiteral("Text2 texto"));
    // Moving away leaves the source field's text untouched.
    QCOMPARE(field(0)->text(), QStringLiteral("Text1 texto"));

    QTest::keyClick(field(1), Qt::Key(key));
    QCOMPARE(QApplication::focusWidget(), field(2));
    QCOMPARE(field(2)->selectedText(), QStringLiteral("Text3 texto"));
}

void TstUiHelpers::upAndDownGoRoundTheRing()
{
    // The ring wraps: Up from the first field goes to the last, and Down from the last goes back
    // to the first.
    ui::upDownRing({field(0), field(1), field(2)});
    field(2)->setText(QStringLiteral("abc"));
    field(0)->setFocus();
    QTest::keyClick(field(0), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), field(2));
    // Arriving by arrow selects the target's whole text.
    QCOMPARE(field(2)->selectedText(), QStringLiteral("abc"));
    QTest::keyClick(field(2), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), field(0));
    QTest::keyClick(field(0), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), field(1));
}

void TstUiHelpers::clickSelectsTheWholeText()
{
    ui::setupField(field(0));
    // With all flags false, a click places the cursor without selecting, while the default setup
    // selects the whole text.
    ui::setupField(field(1), {false, false, false});
    field(0)->setText(QStringLiteral("1234,50"));
    field(1)->setText(QStringLiteral("1234,50"));
    // Clicks land 5 pixels in at mid-height, inside the text, so a full selection can only come
    // from the setup.
    QTest::mouseClick(field(0), Qt::LeftButton, {}, QPoint(5, field(0)->height() / 2));
    QCOMPARE(field(0)->selectedText(), QStringLiteral("1234,50"));
    QTest::mouseClick(field(1), Qt::LeftButton, {}, QPoint(5, field(1)->height() / 2));
    QVERIFY(field(1)->selectedText().isEmpty());
}

void TstUiHelpers::twipsFollowTheScreenResolution()
{
    // A twip is 1/1440 inch, so twips(1440) equals the logical dpi in pixels; at 96 dpi, 2100
    // twips give 2100*96/1440 = 140.
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
    QCOMPARE(ui::twips(1440), qRound(dpi));
    QCOMPARE(ui::twips(0), 0);
    // Converting 14400 twips, ten inches, to pixels and back gives the same count.
    QCOMPARE(ui::toTwips(ui::twips(14400)), 14400);
    if (qFuzzyCompare(dpi, 96.0))
        QCOMPARE(ui::twips(2100), 140);

    QWidget child(m_form.get());
    ui::placeAtTwips(&child, 1440, 720);
    // placeAtTwips converts x with twips and y with twipsY.
    QCOMPARE(child.pos(), QPoint(ui::twips(1440), ui::twipsY(720)));
}

void TstUiHelpers::pausaRunsPendingEventsAndWaitsItsScaledTime()
{
    bool ran = false;
    // A zero-delay timer stays pending until events are processed, so ran proves that Pausa
    // processes them even with nothing to wait.
    QTimer::singleShot(0, this, [&ran] { ran = true; });
    QElapsedTimer clock;
    clock.start();
    ui::Pausa(100000);   // scaled to nothing
    QVERIFY(ran);
    // Anything near the unscaled 100 seconds would fail this bound.
    QVERIFY(clock.elapsed() < 50000);

    // At half scale, 100 ms becomes 50 ms, the least time Pausa may take; the elapsed time is
    // printed on failure.
    services::setPauseScale(0.5);
    clock.restart();
    ui::Pausa(100);
    QVERIFY2(clock.elapsed() >= 50, qPrintable(QString::number(clock.elapsed())));
}

void TstUiHelpers::espereShowsCentredOnTheMainWindow()
{
    QMainWindow main;
    main.setGeometry(100, 100, 800, 600);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));

    // Espere is used through static calls: show puts up a window that window() then returns.
    ui::Espere::show();
    QWidget *espere = ui::Espere::window();
    QVERIFY(espere);
    QVERIFY(ui::Espere::isShown());
    QCOMPARE(espere->objectName(), QStringLiteral("Espere"));
    // The banner is frameless, with a red window background and a bold label.
    QVERIFY(espere->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(espere->palette().color(QPalette::Window), QColor(Qt::red));
    const auto *label = espere->findChild<QLabel *>();
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Espere un Momento..."));
    QVERIFY(label->font().bold());
    // The banner's centre must lie within 2 pixels, summed over x and y, of the main window's
    // centre.
    QVERIFY((espere->frameGeometry().center() - main.frameGeometry().center()).manhattanLength() <= 2);
    // No modal widget is active while the banner shows.
    QVERIFY(!QApplication::activeModalWidget());

    ui::Espere::hide();
    QVERIFY(!ui::Espere::isShown());
    {
        // EspereScope shows the banner for its lifetime and hides it when it goes out of scope.
        ui::EspereScope scope;
        QVERIFY(ui::Espere::isShown());
    }
    QVERIFY(!ui::Espere::isShown());
}

void TstUiHelpers::messageBoxShowsTitleTextIconAndAnswersYesNo_data()
{
    QTest::addColumn<int>("icon");
    QTest::addColumn<bool>("yesNo");
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("boxIcon");
    QTest::addColumn<int>("answer");

    // Icons map Information to Information, Exclamation to Warning, and Critical and Question to
    // themselves.
    QTest::newRow("information") << int(services::Icon::Information) << false << "OK"
                                 << int(QMessageBox::Information) << int(services::Answer::Ok);
    QTest::newRow("exclamation") << int(services::Icon::Exclamation) << false << "OK"
                                 << int(QMessageBox::Warning) << int(services::Answer::Ok);
    // Yes-no boxes label their buttons &Sí and &No, and Escape answers No.
    QTest::newRow("question, yes") << int(services::Icon::Critical) << true << "&Sí"
                                   << int(QMessageBox::Critical) << int(services::Answer::Yes);
    QTest::newRow("question, no") << int(services::Icon::Question) << true << "&No"
                                  << int(QMessageBox::Question) << int(services::Answer::No);
    QTest::newRow("question, Escape") << int(services::Icon::Critical) << true << "Escape"
                                      << int(QMessageBox::Critical) << int(services::Answer::No);
    // A stray Enter never deletes: No is the default answer.
    QTest::newRow("question, Enter") << int(services::Icon::Critical) << true << "Enter"
                                     << int(QMessageBox::Critical) << int(services::Answer::No);
}

void TstUiHelpers::messageBoxShowsTitleTextIconAndAnswersYesNo()
{
    QFETCH(int, icon);
    QFETCH(bool, yesNo);
    QFETCH(QString, press);
    QFETCH(int, boxIcon);
    QFETCH(int, answer);

    QString seenTitle, seenText;
    int seenIcon = -1;
    QStringList seenButtons;
    // service.show blocks in the box's own event loop, so this zero-delay timer fires while the
    // box is the active modal widget, then reads and answers it from inside.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seenTitle = box->windowTitle();
        seenText = box->text();
        seenIcon = box->icon();
        for (QAbstractButton *b : box->buttons())
            seenButtons << b->text();
        if (press == QLatin1String("Escape")) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        if (press == QLatin1String("Enter")) {
            // Return goes to whatever has focus in the box, so the default button decides the
            // answer.
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
            return;
        }
        // A button is clicked when its text equals press; for OK, the only button of a one-button
        // box is clicked whatever its label.
        for (QAbstractButton *b : box->buttons())
            if (b->text() == press || (press == QLatin1String("OK") && box->buttons().size() == 1))
                b->click();
    });
    ui::MessageBoxService service;
    // The text holds markup and an inverted question mark, and the exact comparison below shows
    // both reach the box unchanged.
    const auto result = service.show({QStringLiteral("Guardar"), QStringLiteral("¿Borra <b>el</b> registro?"),
                                      services::Icon(icon), yesNo});
    QCOMPARE(seenTitle, QStringLiteral("Guardar"));
    QCOMPARE(seenText, QStringLiteral("¿Borra <b>el</b> registro?"));
    QCOMPARE(seenIcon, boxIcon);
    // Yes-no boxes have exactly two buttons.
    if (yesNo)
        QCOMPARE(seenButtons.size(), 2);
    // The result is compared as an int with the row's services::Answer value.
    QCOMPARE(int(result), answer);
}

void TstUiHelpers::failureInAHandlerBecomesAMessage_data()
{
    QTest::addColumn<bool>("storeError");
    QTest::addColumn<QString>("text");
    QTest::newRow("store error") << true << "No se encuentra el archivo «Articulos.mdb».";
    QTest::newRow("other exception") << false << "algo falló";
}

void TstUiHelpers::failureInAHandlerBecomesAMessage()
{
    QFETCH(bool, storeError);
    QFETCH(QString, text);
    // The guard exposes, through messages->shown, the messages shown during the test.
    MessagesGuard messages;
    QPushButton *button = m_form->buttons[0];
    connect(button, &QPushButton::clicked, this, [&] {
        // StoreError carries the kind, the message text and the file name; only the text is
        // expected in the message.
        if (storeError)
            throw store::StoreError(store::StoreError::Kind::MissingFile, text, QStringLiteral("Articulos.mdb"));
        throw std::runtime_error(text.toStdString());
    });
    QTest::mouseClick(button, Qt::LeftButton);
    // One click produces exactly one Critical message titled Error with the exception's text, and
    // the form stays open.
    QCOMPARE(messages->shown.size(), 1);
    QCOMPARE(messages->shown[0].title, QStringLiteral("Error"));
    QCOMPARE(messages->shown[0].text, text);
    QCOMPARE(messages->shown[0].icon, services::Icon::Critical);
    QVERIFY(m_form->isVisible());
}

int main(int argc, char **argv)
{
    // A plain test main is replaced so that the tests run under ui::Application, the setting in
    // which the exception test expects a throw from a slot to end as a message.
    ui::Application app(argc, argv);
    // Fusion fixes the widget style for every run.
    QApplication::setStyle(QStringLiteral("Fusion"));
    TstUiHelpers test;
    // Records this file's directory so QFINDTESTDATA can find files next to it; qExec then reads
    // test names and options from argc and argv.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ui_helpers.moc"
