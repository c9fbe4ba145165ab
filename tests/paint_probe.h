#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

// What the operator sees of a control, read back from its rendering: the
// colour painted inside its frame, away from its text (near the right edge
// of a box, near the left edge of a button).
inline QColor paintedBackground(QWidget *widget)
{
    const QImage image = widget->grab().toImage();
    const bool button = widget->inherits("QAbstractButton");
    const int x = button ? 4 : image.width() - 4;
    return QColor(image.pixel(x, image.height() / 2)).toRgb();
}
