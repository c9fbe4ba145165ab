#pragma once

#include <functional>

class QLineEdit;

namespace catalogue {

// What the article window's code box does with its keys. Every key pressed
// while the box holds 13 characters first runs `barcode` (such a text is a
// scanned bar code); a character or Backspace that set it off is then
// dropped, because the box now holds the article found or nothing. Then:
// Enter runs `enter`, Escape `escape`, and the key "2" runs `newArticle`
// without entering the character. Keys with Ctrl, Alt or Meta are left to
// the box.
struct CodeBoxKeys {
    std::function<void()> barcode;
    std::function<void()> enter;
    std::function<void()> escape;
    std::function<void()> newArticle;
};

// Installs the keys on `box` (the handlers live as long as the box).
void setupCodeBoxKeys(QLineEdit *box, CodeBoxKeys keys);

} // namespace catalogue
