/*
 * Shows the about dialog with a picture drawn in code: a blue gradient with three centred lines of
 * text, the last one giving the version.
 */
#include "acerca.h"
#include "ui_acerca.h"

#include "common/ui/forms.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace shell {

namespace {
QPixmap drawPicture()
{
    // The picture has a fixed size of 420 by 220, and the gradient runs from dark blue at the top
    // to lighter blue at the bottom.
    QPixmap picture(420, 220);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, picture.height());
    sky.setColorAt(0, QColor(0x1E, 0x3C, 0x78));
    sky.setColorAt(1, QColor(0x6E, 0x9C, 0xD2));
    p.fillRect(picture.rect(), sky);

    p.setPen(Qt::white);
    QFont title(QStringLiteral("Arial"), 22, QFont::Bold);
    p.setFont(title);
    p.drawText(QRect(0, 40, picture.width(), 50), Qt::AlignCenter, QStringLiteral("Gualter Torvi e Hijos"));
    QFont subtitle(QStringLiteral("Arial"), 13);
    p.setFont(subtitle);
    p.drawText(QRect(0, 100, picture.width(), 30), Qt::AlignCenter,
               QStringLiteral("Sistema de Gestión y Punto de Venta"));
    p.drawText(QRect(0, 150, picture.width(), 30), Qt::AlignCenter,
               QStringLiteral("Versión ") + QStringLiteral(TORVI_VERSION));
    return picture;
}
} // namespace

Acerca::Acerca(QWidget *parent) : QDialog(parent)
{
    Ui::Acerca form;
    form.setupUi(this);
    form.Picture1->setPixmap(drawPicture());
    ui::prepareForm(this);

    // The size is settled first so that the frame being centred is the final one.
    adjustSize();
    // Without a primary screen the dialog stays where it was placed.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    form.cmdAceptar->setFocus();
}

} // namespace shell
