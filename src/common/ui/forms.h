#pragma once

#include <QChar>
#include <QString>
#include <QWidget>

// The form kit: what every window of the program gets once its Designer
// form is set up. A window's constructor ends with prepareForm(this).
namespace ui {

// The application's style sheet (the shared look: the focused field light
// green, the focused button bright green, the other buttons light grey,
// backgrounds and fonts chosen by the dynamic properties torviRole and
// torviBackground). applyStyleSheet() sets it on the running application.
QString styleSheetText();
void applyStyleSheet();

// Every text box of the form gets prepareField (control characters refused,
// beginning shown, click selects); every push button setupButton (Enter
// clicks it); a form whose top-level widget has the property
// torviBackground paints the style sheet's background for it; and the Alt
// mnemonics of the form are made unique (resolveMnemonics). May run again
// on a form: it changes nothing twice.
void prepareForm(QWidget *form);

// ---- Alt mnemonics ------------------------------------------------------------
// The letter after the single "&" of a caption, upper case; a null QChar
// when the caption has none ("&&" is a plain ampersand).
QChar mnemonicOf(const QString &caption);
// The caption with its mnemonic moved to the letter at `index` of the
// caption without its ampersand (-1: no mnemonic).
QString withMnemonicAt(const QString &caption, int index);

// Makes the Alt letters of the visible buttons, group boxes and labels with
// a buddy inside `form` unique, and different from every letter of
// `reserved` (the menu bar's, for a window inside the main window): a
// control whose letter is free keeps it; the others move to another free
// letter of their own caption, or lose their mnemonic when none is left.
// Controls with the fewest free letters choose first.
void resolveMnemonics(QWidget *form, const QString &reserved = {});

// The mnemonic letters in use inside `form` (as resolveMnemonics counts
// them), in the controls' order, upper case; repeated letters appear
// repeatedly.
QString mnemonicsIn(QWidget *form);

} // namespace ui
