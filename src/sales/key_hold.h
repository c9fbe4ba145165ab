#pragma once

#include <QObject>
#include <QString>
#include <vector>

class QWidget;

namespace sales {

// Holds the keys typed into one window while that window is busy (the item
// grid pausing between a lookup and the line total) and delivers them, in
// the order typed, once it is done: the codes a scanner sends in a quick run
// reach the field that has the focus afterwards, never the one in progress.
//
// Holding nests: hold() returns a scope that holds the keys for its
// lifetime; the keys are released when the outermost scope ends. When that
// scope ends by an exception, the held keys are dropped instead.
class KeyHold : public QObject {
public:
    // Holds the keys of `window`'s top-level window (or MDI child's window).
    explicit KeyHold(QWidget *window);
    ~KeyHold() override;
    KeyHold(const KeyHold &) = delete;
    KeyHold &operator=(const KeyHold &) = delete;

    class Scope {
    public:
        explicit Scope(KeyHold &hold) : m_hold(&hold) { m_hold->begin(); }
        ~Scope() { m_hold->end(); }
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        KeyHold *m_hold;
    };

    // True while at least one scope holds the keys.
    bool holding() const { return m_depth > 0; }
    // Number of keys waiting.
    int waiting() const { return int(m_held.size()); }

    // Delivers the held keys, one at a time from the front, to the widget
    // that has the focus in the window when each one is sent. Does nothing
    // while a scope holds. A delivered key may start a new hold (a replayed
    // Enter that looks up an article): the keys still waiting stay behind
    // it and are delivered when that hold replays.
    void replay();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void begin();
    void end();

    struct Key {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool autoRepeat;
        quint16 count;
    };
    QWidget *m_window;
    std::vector<Key> m_held;
    int m_depth = 0;
};

} // namespace sales
